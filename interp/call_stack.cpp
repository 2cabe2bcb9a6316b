/*
 * Pushes and pops by moving a depth counter: a push builds an entry only when the counter has
 * reached the vector's size, and a pop leaves the entry in place.
 */
#include "interp/call_stack.h"

namespace kvn {

void CallStack::popAllFrames() {
  while (frameDepth_ > 0) popFrame();
}

ArgumentFrame& CallStack::pushArguments() {
  if (argumentDepth_ == argumentFrames_.size()) argumentFrames_.push_back(std::make_unique<ArgumentFrame>());
  ArgumentFrame& frame = *argumentFrames_[argumentDepth_++];
  frame.slots.clear();
  frame.usedTemporaries = 0;
  frame.scriptArguments.clear();
  return frame;
}

const ArgumentFrame* CallStack::popArguments() {
  if (argumentDepth_ == 0) return nullptr;
  ArgumentFrame& frame = *argumentFrames_[--argumentDepth_];
  if (frame.pcharsUsed) {
    // Must run before usedTemporaries is zeroed, since that count bounds the loop.
    for (std::size_t i = 0; i < frame.usedTemporaries; ++i) {
      frame.temporaries[i].pchar.text.clear();
      frame.temporaries[i].pchar.present = false;
    }
    frame.pcharsUsed = false;
  }
  frame.usedTemporaries = 0;
  frame.slots.clear();
  frame.parameters.reset();
  return argumentDepth_ > 0 ? argumentFrames_[argumentDepth_ - 1].get() : nullptr;
}

SavedPosition& CallStack::pushPosition() {
  if (positionDepth_ == positions_.size()) positions_.emplace_back();
  return positions_[positionDepth_++];
}

SavedPosition* CallStack::popPosition() {
  if (positionDepth_ == 0) return nullptr;
  // The entry stays in the vector, so its contents last until the next push hands out the same
  // slot.
  return &positions_[--positionDepth_];
}

}  // namespace kvn
