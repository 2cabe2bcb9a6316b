// Fast answers for the scanner's word lookups: the keyword code of a word
// without a table search, and a filter that tells most words that name no
// routine from those that may.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/limits.h"

namespace kvn {

// The token code of a keyword (already upper-cased), or -1.
int keywordCode(std::string_view word);

// A set of routine names that may answer "maybe" for a name not in it but
// never "no" for one in it. Rebuilt whenever the routine table changed.
class RoutineNameFilter {
 public:
  void clear() { bits_.reset(); }
  void add(std::string_view name) { bits_.set(hash(name)); }
  bool mayContain(std::string_view name) const { return bits_.test(hash(name)); }

  // The routine table's state the filter was built for.
  std::size_t builtSize = static_cast<std::size_t>(-1);
  std::uint64_t builtGeneration = 0;

 private:
  static constexpr std::size_t kBits = 1 << 13;
  static std::size_t hash(std::string_view name) {
    name = name.substr(0, limits::nameLength);
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h & (kBits - 1);
  }
  std::bitset<kBits> bits_;
};

}  // namespace kvn
