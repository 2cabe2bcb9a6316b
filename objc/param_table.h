// The parameter-keyword table of the object parsers: the keywords of the
// command being parsed and whether each has been met.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kvn::qel {

inline constexpr int maxParameters = 18;
inline constexpr std::size_t kMaxKeywordLength = 20;

class paramTable {
 public:
  void initPrmTable() { prmCount = 0; }
  // Adds a keyword (cut to 20 characters), not yet found. At most
  // maxParameters entries.
  void addPrmEntry(std::string_view s);
  // Searches entries 1..prmCount for `s` (exact); sets `index` (from 1).
  bool inPrmTable(std::string_view s, int& index) const;

  bool& found(int index) { return found_[index - 1]; }
  const std::string& name(int index) const { return name_[index - 1]; }

 private:
  std::array<std::string, maxParameters> name_;
  std::array<bool, maxParameters> found_{};
  int prmCount = 0;
};

}  // namespace kvn::qel
