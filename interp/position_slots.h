// Entries kept by the line and position where a piece of script starts,
// in `Kinds` separate sets. Entries keep their place (references stay
// valid) until the slots are cleared for a new script. A line holds only
// the entries made on it, so memory grows with what was remembered, not
// with the lines touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kvn {

template <class Entry, std::size_t Kinds = 1>
class PositionSlots {
 public:
  // The entry of `kind` at (line, position), made on first use; null
  // where no entry can be kept.
  Entry* entry(std::int32_t line, int position, std::size_t kind = 0) {
    if (line < 1 || position < 0 || position >= kPositions || kind >= Kinds) return nullptr;
    if (Entry* found = find(line, position, kind)) return found;
    const auto lineIndex = static_cast<std::size_t>(line - 1);
    if (lineIndex >= lines_.size()) lines_.resize(lineIndex + 1);
    auto& made = lines_[lineIndex].emplace_back(Slot{keyOf(position, kind), std::make_unique<Entry>()});
    return made.entry.get();
  }

  // The entry of `kind` at (line, position) if one was made, else null.
  Entry* find(std::int32_t line, int position, std::size_t kind = 0) const {
    if (line < 1 || static_cast<std::size_t>(line) > lines_.size() || position < 0 || position >= kPositions ||
        kind >= Kinds) {
      return nullptr;
    }
    const std::uint32_t key = keyOf(position, kind);
    for (const Slot& slot : lines_[static_cast<std::size_t>(line - 1)]) {
      if (slot.key == key) return slot.entry.get();
    }
    return nullptr;
  }

  void clear() { lines_.clear(); }

 private:
  static constexpr int kPositions = 258;  // scans start at 0 to 257 on lines of 255 characters
  static std::uint32_t keyOf(int position, std::size_t kind) {
    return static_cast<std::uint32_t>(kind) * kPositions + static_cast<std::uint32_t>(position);
  }
  struct Slot {
    std::uint32_t key;
    std::unique_ptr<Entry> entry;
  };
  std::vector<std::vector<Slot>> lines_;
};

}  // namespace kvn
