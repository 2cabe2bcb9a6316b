// The stacks a running script grows and shrinks with its calls: the frames
// of the script routines running, the arguments of the calls being made
// and the positions to return to. Each keeps its released entries for
// reuse, so a call allocates nothing once the stack has been that deep.
//
// The saved positions live here rather than in the Scanner: each is where
// a call returns to (reading a routine's header the first time is a detour
// of the same kind), and it keeps the call depth to return to along with
// the scan position and token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interp/call_frames.h"
#include "platform/invariant.h"

namespace kvn {

// A scan position to return to, with the token read there and the call
// depth of that place.
struct SavedPosition {
  std::int32_t lineNumber = 0;
  int linePos = 0;
  std::string_view line;  // the line's text, where the line is one of the script's
  int token = 0;
  std::string tokenText;
  int callDepth = 0;
};

class CallStack {
 public:
  // The innermost running routine's frame; null outside every routine.
  CallFrame* frame() const { return frame_; }
  std::size_t frameCount() const { return frameDepth_; }
  CallFrame& frameAt(std::size_t index) { return *frames_[index]; }
  CallFrame& pushFrame(std::string_view routineName, ValueType resultType, int loopBase) {
    return pushFrame(Name30(routineName), resultType, loopBase);
  }
  // Inline: every call of a compiled routine pushes one.
  [[gnu::always_inline]] CallFrame& pushFrame(const Name30& routineName, ValueType resultType, int loopBase) {
    KAVRIN_INVARIANT(loopBase >= 0 && (frame_ == nullptr || loopBase >= frame_->loopBase));
    if (frameDepth_ == frames_.size()) frames_.push_back(std::make_unique<CallFrame>());
    CallFrame& frame = *frames_[frameDepth_++];
    frame.localNames.clear();
    frame.routineName = routineName;
    frame.routineIndex = -1;
    frame.resultType = resultType;
    frame.loopBase = loopBase;
    frame_ = &frame;
    return frame;
  }
  void popFrame() {
    if (frameDepth_ == 0) return;
    --frameDepth_;
    frames_[frameDepth_]->localNames.clear();
    frame_ = frameDepth_ > 0 ? frames_[frameDepth_ - 1].get() : nullptr;
  }
  void popAllFrames();

  ArgumentFrame& pushArguments();
  // Drops the innermost argument frame; the one below it, null if none.
  const ArgumentFrame* popArguments();
  // The innermost argument frame, null if none.
  const ArgumentFrame* arguments() const {
    return argumentDepth_ > 0 ? argumentFrames_[argumentDepth_ - 1].get() : nullptr;
  }

  // A slot for the position to return to, to be filled by the caller.
  SavedPosition& pushPosition();
  // The position last pushed, taken off the stack; null when none is left.
  SavedPosition* popPosition();
  bool hasPositions() const { return positionDepth_ > 0; }
  void dropPositions() { positionDepth_ = 0; }

 private:
  std::vector<std::unique_ptr<CallFrame>> frames_;
  std::size_t frameDepth_ = 0;
  CallFrame* frame_ = nullptr;
  std::vector<std::unique_ptr<ArgumentFrame>> argumentFrames_;
  std::size_t argumentDepth_ = 0;
  std::vector<SavedPosition> positions_;
  std::size_t positionDepth_ = 0;
};

}  // namespace kvn
