// The compiled expressions of a script by kind and by the line and position
// where they start. Entries keep their place (the cache hands out stable
// references) until the cache is cleared for a new script.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "interp/compiled_expression.h"

namespace kvn {

class ExpressionCache {
 public:
  // The entry for an expression of `kind` at (line, position), made on
  // first use; null where no entry can be kept.
  CompiledExpression* entry(ExpressionKind kind, std::int32_t line, int position) {
    if (line < 1 || position < 0 || position >= kPositions) return nullptr;
    const auto lineIndex = static_cast<std::size_t>(line - 1);
    if (lineIndex >= lines_.size()) lines_.resize(lineIndex + 1);
    auto& slots = lines_[lineIndex];
    if (!slots) slots = std::make_unique<LineSlots>();
    auto& slot = slots->of[static_cast<std::size_t>(kind)][static_cast<std::size_t>(position)];
    if (!slot) slot = std::make_unique<CompiledExpression>();
    return slot.get();
  }

  // Forgets everything: a new script is loaded.
  void clear() { lines_.clear(); }

 private:
  static constexpr int kPositions = 258;  // scans start at 0 to 257 on lines of 255 characters
  struct LineSlots {
    std::array<std::array<std::unique_ptr<CompiledExpression>, kPositions>, 2> of;
  };
  std::vector<std::unique_ptr<LineSlots>> lines_;
};

}  // namespace kvn
