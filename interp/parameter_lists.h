// The parameters of each routine in order, as the parameter table holds
// them: read from the table at a routine's first call and kept while the
// routine table and the parameter table stay as they were, so that a call
// does not look its parameters up one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/tables.h"

namespace kvn {

// Parameters 1 to paramCount; one the table lacks reads as an empty record.
using ParameterList = std::vector<PrmRecord>;

class ParameterLists {
 public:
  // The list of `routine`. A call holds on to it while it runs: a header
  // read during its arguments changes the tables and empties the cache.
  std::shared_ptr<const ParameterList> of(const PrcRecord& routine, PrmTable& table, std::uint64_t routineGeneration);

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return hashKeyText(name); }
  };

  static std::shared_ptr<const ParameterList> read(const PrcRecord& routine, PrmTable& table);

  std::unordered_map<std::string, std::shared_ptr<const ParameterList>, NameHash, std::equal_to<>> lists_;
  std::uint64_t routineGeneration_ = 0;
  std::size_t tableSize_ = 0;
};

}  // namespace kvn
