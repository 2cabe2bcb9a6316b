// Entries kept by the line and position where a piece of script starts,
// in `Kinds` separate sets. Entries keep their place (references stay
// valid) until the slots are cleared for a new script.
#pragma once

#include <array>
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
    const auto lineIndex = static_cast<std::size_t>(line - 1);
    if (lineIndex >= lines_.size()) lines_.resize(lineIndex + 1);
    auto& slots = lines_[lineIndex];
    if (!slots) slots = std::make_unique<LineSlots>();
    auto& slot = slots->of[kind][static_cast<std::size_t>(position)];
    if (!slot) slot = std::make_unique<Entry>();
    return slot.get();
  }

  // The entry of `kind` at (line, position) if one was made, else null.
  Entry* find(std::int32_t line, int position, std::size_t kind = 0) const {
    if (line < 1 || static_cast<std::size_t>(line) > lines_.size() || position < 0 || position >= kPositions ||
        kind >= Kinds) {
      return nullptr;
    }
    const LineSlots* slots = lines_[static_cast<std::size_t>(line - 1)].get();
    return slots == nullptr ? nullptr : slots->of[kind][static_cast<std::size_t>(position)].get();
  }

  void clear() { lines_.clear(); }

 private:
  static constexpr int kPositions = 258;  // scans start at 0 to 257 on lines of 255 characters
  struct LineSlots {
    std::array<std::array<std::unique_ptr<Entry>, kPositions>, Kinds> of;
  };
  std::vector<std::unique_ptr<LineSlots>> lines_;
};

}  // namespace kvn
