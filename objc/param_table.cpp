/*
 * Fills and searches a fixed-size keyword table by linear scan; a keyword offered to a full table
 * is dropped without a report.
 */
#include "objc/param_table.h"

namespace kvn::qel {

void paramTable::addPrmEntry(std::string_view s) {
  if (prmCount == maxParameters) return;
  name_[prmCount] = std::string(s.substr(0, kMaxKeywordLength));
  found_[prmCount] = false;
  ++prmCount;
}

bool paramTable::inPrmTable(std::string_view s, int& index) const {
  for (int i = 0; i < prmCount; ++i) {
    if (name_[i] == s) {
      index = i + 1;
      return true;
    }
  }
  return false;
}

}  // namespace kvn::qel
