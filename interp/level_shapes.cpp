/*
 * Tracks the variables of each call level as a list of storage addresses plus a shape number.
 * Adding a variable follows the step recorded for its name and type from the current shape, or
 * records a new one. The recorded steps survive reset and forget, so a shape number keeps its
 * meaning afterwards. After forget, additions are ignored until reset.
 */
#include "interp/level_shapes.h"

namespace kvn {

int LevelShapes::placeOf(int level, const void* storage) const {
  if (unknown_ || level < 0 || static_cast<std::size_t>(level) >= levels_.size()) return -1;
  // Two parameters passed one variable by reference share its storage:
  // which of them the name stands for cannot be told by the storage.
  const std::vector<const void*>& list = levels_[static_cast<std::size_t>(level)].storage;
  int place = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] != storage) continue;
    if (place >= 0) return -1;
    place = static_cast<int>(i);
  }
  return place;
}

void LevelShapes::added(int level, const Name30& name, ValueType type, const void* storage) {
  if (unknown_ || level < 0) return;
  const auto index = static_cast<std::size_t>(level);
  if (index >= levels_.size()) levels_.resize(index + 1);
  Level& l = levels_[index];
  l.shape = nextShape(l.shape, name, type);
  l.storage.push_back(storage);
}

void LevelShapes::emptied(int level) {
  if (unknown_ || level < 0 || static_cast<std::size_t>(level) >= levels_.size()) return;
  Level& l = levels_[static_cast<std::size_t>(level)];
  l.shape = kEmpty;
  l.storage.clear();
}

void LevelShapes::reset() {
  levels_.clear();
  unknown_ = false;
}

void LevelShapes::forget() {
  levels_.clear();
  unknown_ = true;
}

// With no steps recorded, adding A and then B to an empty level gives shapes 1 and 2; another
// level adding the same two gets 1 and 2 again.
std::uint32_t LevelShapes::nextShape(std::uint32_t from, const Name30& name, ValueType type) {
  if (from >= lastSteps_.size()) lastSteps_.resize(from + 1);
  LastStep& last = lastSteps_[from];
  // No step leads to kEmpty, as numbering starts at 1, so that value marks a slot not yet filled.
  if (last.to != kEmpty && last.type == type && last.name == name) return last.to;
  auto [found, isNew] = steps_.try_emplace(stepKey(from, name, type), shapes_);
  if (isNew) ++shapes_;
  last.name = name;
  last.type = type;
  last.to = found->second;
  return last.to;
}

std::uint32_t LevelShapes::knownStep(std::uint32_t from, const Name30& name, ValueType type) const {
  const auto found = steps_.find(stepKey(from, name, type));
  return found == steps_.end() ? kUnknown : found->second;
}

std::string LevelShapes::stepKey(std::uint32_t from, const Name30& name, ValueType type) {
  // Shape and type take a fixed number of bytes and the name comes last, so the key needs no
  // separator.
  std::string key(reinterpret_cast<const char*>(&from), sizeof from);
  key.push_back(static_cast<char>(type));
  key.append(name.view());
  return key;
}

}  // namespace kvn
