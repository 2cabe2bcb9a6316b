#include "interp/loop_stack.h"
#include "platform/invariant.h"

namespace kvn {

void LoopStack::leave(int level) {
  KAVRIN_INVARIANT(level >= 1 && level <= depth_);
  table_->removeByNumber(static_cast<std::int16_t>(level));
  depth_ = level - 1;
}

bool LoopStack::findInnermost(int base) {
  if (depth_ <= base) return false;
  return table_->findByNumber(static_cast<std::int16_t>(depth_));
}

void LoopStack::dropAbove(int base) {
  KAVRIN_INVARIANT(base >= 0);
  for (int level = depth_; level > base; --level) table_->removeByNumber(static_cast<std::int16_t>(level));
  if (depth_ > base) depth_ = base;
}

}  // namespace kvn
