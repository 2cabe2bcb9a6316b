// When routines are compiled, and the interpreter's doors to the compiled
// path.
#include "compiler/compiled_routines.h"

#ifdef KAVRIN_LIST_PROGRAMS
#include <cstdio>

#include "compiler/program_listing.h"
#endif

#include "compiler/routine_compiler.h"
#include "interp/interpreter.h"

namespace kvn {

void CompiledRoutinesDeleter::operator()(CompiledRoutines* routines) const { delete routines; }

// The machine is declared after routines_, so it is built last and destroyed first, while the
// programs still exist.
CompiledRoutines::CompiledRoutines(Interpreter& interpreter) : interpreter_(interpreter), machine_(interpreter, *this) {}

// The machine is reset before the entries go, so its reset never meets a freed program.
void CompiledRoutines::clear() {
  machine_.reset();
  routines_.clear();
}

// The index must not be negative, which the callers here test first. Entries are held by pointer,
// so growing the vector leaves earlier references valid until clear().
CompiledRoutine& CompiledRoutines::at(std::int32_t index) {
  const auto i = static_cast<std::size_t>(index);
  if (routines_.size() <= i) routines_.resize(i + 1);
  if (!routines_[i]) routines_[i] = std::make_unique<CompiledRoutine>();
  return *routines_[i];
}

CompiledRoutine* CompiledRoutines::callStarting(const PrcRecord& routine) {
  if (routine.routineIndex < 0) return nullptr;
  CompiledRoutine& entry = at(routine.routineIndex);
  if (entry.program) return &entry;
  // Kept for compiledLoopPassed(), which has only a frame and takes the routine's record from
  // here.
  entry.record = routine;
  ++entry.calls;
  return compileIfWarm(routine, entry);
}

CompiledRoutine* CompiledRoutines::loopPassed(const PrcRecord& routine) {
  if (routine.routineIndex < 0) return nullptr;
  CompiledRoutine& entry = at(routine.routineIndex);
  if (entry.program) return &entry;
  ++entry.passes;
  return compileIfWarm(routine, entry);
}

CompiledRoutine* CompiledRoutines::compileIfWarm(const PrcRecord& routine, CompiledRoutine& entry) {
  // Either count is enough. With limits of 2 and 16, a routine called once runs from its text
  // until its sixteenth loop pass, or until its second call starts.
  if (entry.calls < kWarmCalls && entry.passes < kWarmPasses) return nullptr;
  if (entry.compiling.waiting()) return nullptr;
  const auto index = static_cast<std::size_t>(routine.routineIndex);
  if (routine.paramCount < 0 || index >= interpreter_.routineLines.size()) return nullptr;
  RoutineCompiler compiler(interpreter_, routine, interpreter_.routineLines[index]);
  entry.program = compiler.compile();
#ifdef KAVRIN_LIST_PROGRAMS
  std::fprintf(stderr, "%s", entry.program ? listProgram(*entry.program, routine.name.view()).c_str()
                                           : ("no program for " + routine.name.str() + "\n").c_str());
#endif
  if (!entry.program) {
    entry.compiling.failed();
    return nullptr;
  }
  // Done once, right after compiling; later calls and passes find the program and return before
  // reaching here.
  machine_.thread(*entry.program);
  return &entry;
}

// ---- the interpreter's doors ----

CompiledRoutines& Interpreter::compiledRoutines() {
  // Made on first use, so the functions below that only place, look up or forget must test
  // compiled_ first.
  if (!compiled_) compiled_.reset(new CompiledRoutines(*this));
  return *compiled_;
}

bool Interpreter::runCompiledCall(PrcRecord& routine, CallFrame& frame, ArgumentFrame& arguments) {
  CompiledRoutine* compiled = compiledRoutines().callStarting(routine);
  // False means that nothing of the routine has been run, so the caller still has the whole call
  // to do.
  if (compiled == nullptr) return false;
  compiledRoutines().machine().runCalled(*compiled, frame, arguments);
  return true;
}

// The outermost routine is compiled at its start only while compiling is
// stressed; otherwise its loops are taken over once they are warm.
bool Interpreter::runCompiledOutermost(PrcRecord& routine, CallFrame& frame) {
  if (routine.paramCount != 0) return false;
  CompiledRoutine* compiled = compiledRoutines().callStarting(routine);
  if (compiled == nullptr) return false;
  // The start was counted as a call like any other, so at a limit of 2 a first start returns false
  // above.
  compiledRoutines().machine().runOutermost(*compiled, frame);
  return true;
}

// After a pass of the running routine's innermost loop, closed by the
// text path: the routine goes on in its program from that loop's next
// pass, once it is warm.
bool Interpreter::compiledLoopPassed() {
  CallFrame* frame = calls_.frame();
  if (frame == nullptr || frame->routineIndex < 0 || errorFlag) return false;
  CompiledRoutines& routines = compiledRoutines();
  CompiledRoutine& entry = routines.at(frame->routineIndex);
  if (entry.record.routineIndex != frame->routineIndex) return false;  // no call of it was counted
  CompiledRoutine* compiled = routines.loopPassed(entry.record);
  return compiled != nullptr && routines.machine().takeOverLoop(*compiled, *frame);
}

void Interpreter::placeCompiledVariables() {
  if (compiled_) compiled_->machine().placeAll();
}

// With no compiled routines made yet the answer is false, and line and pos are left as they were.
bool Interpreter::compiledFaultPlace(std::int32_t& line, int& pos) const {
  return compiled_ && compiled_->machine().faultPlace(line, pos);
}

// Drops what the machine holds of running frames but keeps programs and warmth counts;
// forgetCompiledRoutines() drops those too.
void Interpreter::forgetCompiledFrames() {
  if (compiled_) compiled_->machine().reset();
  unplacedVariables_ = 0;
}

void Interpreter::forgetCompiledRoutines() {
  if (compiled_) compiled_->clear();
  unplacedVariables_ = 0;
}

}  // namespace kvn
