// What each call level holds, for compiled expressions that run at any
// level: the storage of the variables added at a level, in the order they
// were added, and a number, the level's shape, that stands for their names
// and types in that order. Two levels of one shape answer every name
// lookup alike, the variable found lying at the same place in each level's
// list; only the storage differs. So an expression compiled inside one
// call of a routine reads its locals at that place in the level of any
// other call of it, deeper or shallower.
//
// Binding a parameter and declaring a local add to a level; a routine's
// end empties it. Shapes are numbered by the order of their additions: the
// same additions from an empty level always give the same number.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/records.h"
#include "tables/value_type.h"

namespace kvn {

class LevelShapes {
 public:
  static constexpr std::uint32_t kEmpty = 0;
  // The shape of every level while the levels hold variables that no
  // routine end will drop (left by a run that was cut short): it matches
  // nothing, so nothing is read by place there.
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;

  std::uint32_t shapeAt(int level) const {
    if (unknown_) return kUnknown;
    if (level < 0 || static_cast<std::size_t>(level) >= levels_.size()) return kEmpty;
    return levels_[static_cast<std::size_t>(level)].shape;
  }

  // The storage of the level's variables in the order they were added.
  const void* const* storageAt(int level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= levels_.size()) return nullptr;
    return levels_[static_cast<std::size_t>(level)].storage.data();
  }

  // The place of the one variable with `storage` at the level; -1 when
  // the level's variables are not known, or none or more than one of them
  // has it.
  int placeOf(int level, const void* storage) const;

  void added(int level, const Name30& name, ValueType type, const void* storage);
  // The shape that adding `name` of `type` to a level of shape `from`
  // gives, where such an addition was made before; kUnknown otherwise.
  std::uint32_t knownStep(std::uint32_t from, const Name30& name, ValueType type) const;
  void emptied(int level);

  // Every level empty and known: the variable table was cleared.
  void reset();
  // The levels hold variables no routine end will drop: nothing is known
  // of them until the next reset.
  void forget();

 private:
  struct Level {
    std::uint32_t shape = kEmpty;
    std::vector<const void*> storage;
  };
  // The addition made last from a shape and where it led, so that the
  // same calls of a routine find their next shape without a search.
  struct LastStep {
    Name30 name;
    ValueType type = ValueType::none;
    std::uint32_t to = kEmpty;
  };

  std::uint32_t nextShape(std::uint32_t from, const Name30& name, ValueType type);
  static std::string stepKey(std::uint32_t from, const Name30& name, ValueType type);

  std::vector<Level> levels_;
  std::vector<LastStep> lastSteps_;  // by the shape the step was made from
  std::unordered_map<std::string, std::uint32_t> steps_;  // every step made: (from, type, name) -> shape
  std::uint32_t shapes_ = 1;  // shapes numbered so far, the empty one included
  bool unknown_ = false;
};

}  // namespace kvn
