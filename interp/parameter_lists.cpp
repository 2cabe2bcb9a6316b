/*
 * Hands out a routine's parameter list from a cache keyed by name, reading the table only on a
 * miss or with caches off.
 */
#include "interp/parameter_lists.h"

#include "tables/cache_switch.h"

namespace kvn {

std::shared_ptr<const ParameterList> ParameterLists::read(const PrcRecord& routine, PrmTable& table) {
  auto list = std::make_shared<ParameterList>();
  for (int i = 1; i <= routine.paramCount; ++i) {
    PrmRecord& parameter = list->emplace_back();
    // A miss leaves the empty record in place, so parameter i stays at index i - 1.
    if (table.findByKey(routine.name.view(), static_cast<std::uint8_t>(i))) parameter = table.current();
  }
  return list;
}

std::shared_ptr<const ParameterList> ParameterLists::of(const PrcRecord& routine, PrmTable& table,
                                                        std::uint64_t routineGeneration) {
  if (!cachesOn) return read(routine, table);
  // Headers are read and functions registered before the generation is
  // raised or the parameter table grows: either tells the lists are old.
  if (routineGeneration != routineGeneration_ || table.size() != tableSize_) {
    // Lists already handed out survive this through their shared ownership.
    lists_.clear();
    routineGeneration_ = routineGeneration;
    tableSize_ = table.size();
  }
  const auto found = lists_.find(routine.name.view());
  // A kept list of 2 entries does not serve a paramCount of 3: it is read again and replaced
  // below.
  if (found != lists_.end() && found->second->size() == static_cast<std::size_t>(routine.paramCount)) {
    return found->second;
  }
  std::shared_ptr<const ParameterList> list = read(routine, table);
  lists_.insert_or_assign(routine.name.str(), list);
  return list;
}

}  // namespace kvn
