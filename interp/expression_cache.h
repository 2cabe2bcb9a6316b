// The compiled expressions of a script by kind and by the line and position
// where they start.
#pragma once

#include "interp/compiled_expression.h"
#include "interp/position_slots.h"

namespace kvn {

class ExpressionCache {
 public:
  CompiledExpression* entry(ExpressionKind kind, std::int32_t line, int position) {
    return slots_.entry(line, position, static_cast<std::size_t>(kind));
  }
  CompiledExpression* find(ExpressionKind kind, std::int32_t line, int position) {
    return slots_.find(line, position, static_cast<std::size_t>(kind));
  }
  // Forgets everything: a new script is loaded.
  void clear() { slots_.clear(); }

 private:
  PositionSlots<CompiledExpression, 3> slots_;
};

}  // namespace kvn
