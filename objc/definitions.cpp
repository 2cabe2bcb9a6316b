/*
 * Stores the definitions in source order and finds simple objects by name. The index holds
 * positions, not pointers, so it stays right when the vector reallocates, provided definitions are
 * only ever appended.
 */
#include "objc/definitions.h"
#include "platform/limits.h"

namespace kvn::qel {

std::string cutName(std::string_view name) {
  return std::string(name.substr(0, limits::objectNameLength));
}

simpleObjectParm& SymbolTables::newSimpleObject(std::string name) {
  // The size before the append is the new element's position; a repeated name overwrites the older
  // entry.
  lastSimpleByName_[name] = simpleObjectsList.size();
  simpleObjectsList.push_back(simpleObjectParm{});
  simpleObjectsList.back().name = std::move(name);
  return simpleObjectsList.back();
}

complexObjectParm& SymbolTables::newComplexObject(std::string name) {
  complexObjectList.push_back(complexObjectParm{});
  complexObjectList.back().name = std::move(name);
  return complexObjectList.back();
}

const simpleObjectParm* SymbolTables::findSimpleObject(const std::string& n) const {
  const auto found = lastSimpleByName_.find(n);
  return found == lastSimpleByName_.end() ? nullptr : &simpleObjectsList[found->second];
}

}  // namespace kvn::qel
