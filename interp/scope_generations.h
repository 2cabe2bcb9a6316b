// Generations of what a name lookup can find, by call level: a cache of
// lookups made at call depth D (keyed by D as well) may be trusted while
// `visibleAt(D)` is what it was when the cache was made.
//
// Every change to the globals or to the table as a whole, and every change
// to the variables of a level, takes a fresh number from one counter that
// only grows. A lookup at depth D sees the globals and level D only, so a
// call that binds and drops its parameters one level deeper leaves the
// caller's lookups valid.
//
// One exception to "fresh": a routine whose parameters are bound at a level
// exactly as at that level's previous binding (the same names, types and
// storage, with nothing else changed at the level in between but the
// previous routine's end) gets that binding's number back, so that what was
// worked out inside one call at a level still holds in the next call at the
// same level. The number is given back only while no global changed since
// it was issued, so the generation seen at D names one set of variables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "tables/records.h"
#include "tables/value_type.h"

namespace kvn {

// A variable as a binding left it.
struct BoundVariable {
  Name30 name;
  ValueType type = ValueType::none;
  const void* value = nullptr;

  friend bool operator==(const BoundVariable& a, const BoundVariable& b) {
    return a.name == b.name && a.type == b.type && a.value == b.value;
  }
};

class ScopeGenerations {
 public:
  std::uint64_t visibleAt(int depth) const {
    if (depth < 0 || static_cast<std::size_t>(depth) >= levels_.size()) return globals_;
    return std::max(globals_, levels_[static_cast<std::size_t>(depth)].stamp);
  }

  std::uint64_t globals() const { return globals_; }
  void globalsChanged() { globals_ = fresh(); }

  void levelChanged(int level) {
    if (level < 0) {
      globalsChanged();
      return;
    }
    at(level).stamp = fresh();
  }

  // Before the parameters of a call are bound at `level`.
  std::uint64_t bindingStarts(int level) { return level < 0 ? 0 : at(level).stamp; }

  // After they were bound: `layout` is what the binding stored, in order.
  void bindingDone(int level, std::uint64_t stampBefore, std::span<const BoundVariable> layout) {
    if (level < 0) {
      globalsChanged();
      return;
    }
    Level& l = at(level);
    const bool sameAsBefore = stampBefore == l.dropStamp && l.bindingStamp > globals_ &&
                              std::equal(layout.begin(), layout.end(), l.layout.begin(), l.layout.end());
    l.dropStamp = 0;
    if (sameAsBefore) {
      l.stamp = l.bindingStamp;
      return;
    }
    l.stamp = fresh();
    l.bindingStamp = l.stamp;
    l.layout.assign(layout.begin(), layout.end());
  }

  // Whether nothing changed at the level since its last binding.
  bool unchangedSinceBinding(int level) { return level >= 0 && at(level).stamp == at(level).bindingStamp; }

  // After a routine's variables were dropped; `clean`: the level had not
  // changed since its binding before the drop.
  void routineEnded(int level, bool clean) {
    if (level < 0) {
      globalsChanged();
      return;
    }
    Level& l = at(level);
    l.stamp = fresh();
    l.dropStamp = clean ? l.stamp : 0;
  }

 private:
  struct Level {
    std::uint64_t stamp = 0;
    std::uint64_t bindingStamp = 0;
    std::uint64_t dropStamp = 0;  // the stamp of a drop right after an untouched binding; else 0
    std::vector<BoundVariable> layout;
  };

  std::uint64_t fresh() { return ++counter_; }

  Level& at(int level) {
    const auto index = static_cast<std::size_t>(level);
    if (index >= levels_.size()) levels_.resize(index + 1);
    return levels_[index];
  }

  std::uint64_t counter_ = 1;
  std::uint64_t globals_ = 1;
  std::vector<Level> levels_;
};

}  // namespace kvn
