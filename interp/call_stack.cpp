#include "interp/call_stack.h"
#include "platform/invariant.h"

namespace kvn {

CallFrame& CallStack::pushFrame(std::string_view routineName, ValueType resultType, int loopBase) {
  KAVRIN_INVARIANT(loopBase >= 0 && (frame_ == nullptr || loopBase >= frame_->loopBase));
  if (frameDepth_ == frames_.size()) frames_.push_back(std::make_unique<CallFrame>());
  CallFrame& frame = *frames_[frameDepth_++];
  frame.localNames.clear();
  frame.routineName.assign(routineName);
  frame.routineIndex = -1;
  frame.resultType = resultType;
  frame.loopBase = loopBase;
  frame_ = &frame;
  return frame;
}

void CallStack::popFrame() {
  if (frameDepth_ == 0) return;
  --frameDepth_;
  frames_[frameDepth_]->localNames.clear();
  frame_ = frameDepth_ > 0 ? frames_[frameDepth_ - 1].get() : nullptr;
}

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
  return &positions_[--positionDepth_];
}

}  // namespace kvn
