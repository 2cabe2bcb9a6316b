#include "interp/loop_stack.h"
#include "platform/invariant.h"

namespace kvn {

// (Loop depth only grows through opening loops, so a binding not forgotten
// here is the record at its level whenever the depth is back at that level.)
int LoopStack::open() {
  ++depth_;
  if (static_cast<std::size_t>(depth_) < bindings_.size()) bindings_[static_cast<std::size_t>(depth_)].valid = false;
  return depth_;
}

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

ForLoopBinding& LoopStack::bindingAt(int level) {
  const auto index = static_cast<std::size_t>(level);
  if (bindings_.size() <= index) bindings_.resize(index + 1);
  return bindings_[index];
}

}  // namespace kvn
