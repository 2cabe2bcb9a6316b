// The machine that runs compiled routines: one dispatch loop over the
// programs of compiler/program.h, with the calls between compiled
// routines made on a stack of frames of its own rather than on the native
// stack. A call of a routine that has no program, a statement read from
// its text and the way back to the text path go through the interpreter's
// text path.
//
// A frame's variables live in storage of its own (numbers, STRINGs and
// PCHARs; a by-reference parameter is its argument's storage);
// the variable table holds them only once something is to read the
// routine's level from the text (the frame is then placed). Until then
// they count towards the table's capacity as if they were there, so that
// a full table is run-time error 214 at the same variable either way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frame_storage.h"
#include "compiler/program.h"
#include "interp/call_frames.h"
#include "interp/error_messages.h"
#include "tables/pchar_storage.h"

namespace kvn {

class Interpreter;
struct CompiledRoutine;
class CompiledRoutines;

// How a frame was entered, which decides how its end goes back.
enum class FrameEntry : std::uint8_t {
  compiledCall,  // called by the program below it
  textCall,      // called from the text path, which saved the position to return to
  resumed,       // the text path ran the routine's first passes; the program took over a loop
  outermost,     // the outermost routine
};

struct ActiveFrame {
  const Program* program = nullptr;
  CompiledRoutine* routine = nullptr;
  void** slots = nullptr;  // the variables' addresses, at the start of the call's storage
  FrameStorage::Mark storage;
  // The text path's frame of the call: a call between compiled routines
  // has one only once the text path is to run in it (ensureCallFrame).
  CallFrame* callFrame = nullptr;
  const Instruction* pc = nullptr;  // the next instruction to run
  // The frame's registers: their place among every frame's, and where
  // they are now (fitRegisters moves them when the registers grow).
  std::int32_t numberBase = 0;
  std::int32_t textBase = 0;
  double* numbers = nullptr;
  std::string* texts = nullptr;
  int level = 0;
  int liveSlots = 0;
  int unplacedVariables = 0;  // counted as in the table without being there
  bool placed = false;
  // A compiled call the text path has had nothing to do with: not placed,
  // no call frame; its end only gives its storage back.
  bool plain = false;
  FrameEntry entry = FrameEntry::compiledCall;
};

// An array that grows to a capacity asked for, keeping what it holds;
// its elements move when it grows.
template <class Element, std::size_t kFirstGrowth>
class GrowingArray {
 public:
  Element* data() { return elements_.get(); }
  std::size_t capacity() const { return capacity_; }
  void reserve(std::size_t count) {
    if (count > capacity_) grow(count);
  }

 private:
  void grow(std::size_t count) {
    const std::size_t capacity = std::max(count, capacity_ * 2 + kFirstGrowth);
    auto elements = std::make_unique<Element[]>(capacity);
    for (std::size_t i = 0; i < capacity_; ++i) elements[i] = elements_[i];
    elements_ = std::move(elements);
    capacity_ = capacity;
  }

  std::unique_ptr<Element[]> elements_;
  std::size_t capacity_ = 0;
};

// The frames running, innermost last: a stack whose entries are kept for
// the next calls.
class FrameStack {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  ActiveFrame& back() { return frames_.data()[count_ - 1]; }
  ActiveFrame& operator[](std::size_t index) { return frames_.data()[index]; }
  ActiveFrame* begin() { return frames_.data(); }
  ActiveFrame* end() { return frames_.data() + count_; }
  // Room for one more frame: references to the frames below it stay
  // good while it is pushed.
  void makeRoom() { frames_.reserve(count_ + 1); }
  // The next entry, every field to be set by the caller (room made).
  ActiveFrame& pushUnset() { return frames_.data()[count_++]; }
  ActiveFrame& push() {
    makeRoom();
    ActiveFrame& frame = frames_.data()[count_++];
    frame = ActiveFrame{};
    return frame;
  }
  void pop() { --count_; }

 private:
  GrowingArray<ActiveFrame, 16> frames_;
  std::size_t count_ = 0;
};

// The number registers of every frame, each frame's window above the
// one below; they grow, keeping what they hold, as calls go deeper.
using NumberRegisters = GrowingArray<double, 64>;

class ProgramMachine {
 public:
  ProgramMachine(Interpreter& interpreter, CompiledRoutines& routines);
  ProgramMachine(const ProgramMachine&) = delete;
  ProgramMachine& operator=(const ProgramMachine&) = delete;

  // Runs a compiled routine called from the text path with its arguments
  // evaluated (`frame` is its call frame, pushed); returns when it has
  // ended, as endRoutine leaves the interpreter.
  void runCalled(CompiledRoutine& routine, CallFrame& frame, ArgumentFrame& arguments);
  // Runs the outermost routine from its start.
  void runOutermost(CompiledRoutine& routine, CallFrame& frame);
  // Takes over the running routine at the next pass of its innermost
  // loop, which the text path has just closed; false (nothing changed)
  // where the loops and variables the text path has open are not those
  // the program has there.
  bool takeOverLoop(CompiledRoutine& routine, CallFrame& frame);

  // Gives each of the program's instructions its handler.
  void thread(Program& program) const;

  // Puts the variables of every frame into the variable table.
  void placeAll();
  // Where a fault met now is to be reported, while an instruction of the
  // machine's own is running (an allocation that fails, say); false while
  // the text path or a report's own place is in charge.
  bool faultPlace(std::int32_t& line, int& pos) const;
  // Forgets every frame (a run that was cut short, a new script).
  void reset();

 private:
  void execute(std::size_t bottom);
  void pushFrame(CompiledRoutine& routine, CallFrame& callFrame, FrameEntry entry);
  void countVariables(ActiveFrame& frame, int count);
  void place(ActiveFrame& frame);
  void ensureCallFrame(ActiveFrame& frame);
  void dropPlacedVariables(ActiveFrame& frame);
  void takeStorage(ActiveFrame& frame) {
    const Program& program = *frame.program;
    frame.storage = storage_.mark();
    std::uint64_t* base = storage_.take(static_cast<std::size_t>(program.frameCells));
    void** slots = reinterpret_cast<void**>(base);
    frame.slots = slots;
    const auto* stored = program.storedSlots.data();
    const auto* const end = stored + program.storedSlots.size();
    for (; stored != end; ++stored) slots[stored->first] = base + stored->second;
    if (program.pchars != 0) constructPchars(frame);
  }
  void constructPchars(ActiveFrame& frame);
  // Registers for the frame just pushed (its bases set), every frame's
  // registers looked up again where they moved.
  void fitRegisters(ActiveFrame& frame) {
    const auto numbers = static_cast<std::size_t>(frame.numberBase + frame.program->numberRegisters);
    const auto texts = static_cast<std::size_t>(frame.textBase + frame.program->textRegisters);
    if (numbers > numbers_.capacity() || texts > texts_.size()) growRegisters(numbers, texts);
    frame.numbers = numbers_.data() + frame.numberBase;
    frame.texts = texts_.data() + frame.textBase;
  }
  void growRegisters(std::size_t numbers, std::size_t texts);
  void dropFrame();
  bool endFrame();
  bool leaveToText(std::int32_t statement);
  void runFromText(std::int32_t statement);
  void callCompiled(const CallSite& site, CompiledRoutine& callee);
  void callThroughText(const CallSite& site);
  void callLibrary(const CallSite& site);
  void declareLocal(std::int32_t slot, std::int32_t place);
  void standAt(const Program& program, const Place& place);
  void standAtInstruction(const Instruction* instruction);
  [[noreturn]] void fault(const Instruction* instruction, int code);
  [[noreturn]] void scriptError(const Instruction* instruction, ScriptError error);
  void* variableAddress(const ActiveFrame& frame, bool global, std::int32_t index) const;

  Interpreter& interpreter_;
  CompiledRoutines& routines_;
  // The handlers' addresses, by instruction: what `execute` gives when
  // asked with kHandlerTable.
  static constexpr std::size_t kHandlerTable = ~std::size_t{0};
  const void* const* handlers_ = nullptr;
  // The instruction whose place a fault takes: set by every instruction
  // that allocates; no program while the text path runs.
  const Program* faultProgram_ = nullptr;
  const Instruction* faultAt_ = nullptr;
  FrameStack frames_;
  FrameStorage storage_;
  NumberRegisters numbers_;
  std::vector<std::string> texts_;
  // The by-value arguments of a library call.
  std::vector<ArgumentTemporary> temporaries_;
};

}  // namespace kvn
