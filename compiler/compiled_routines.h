// The compiled routines of a loaded script, by their number among its
// routines: when a routine is compiled (once it has been called, or its
// loops have passed, enough times to pay for it), its program, and the
// A routine that could not be compiled
// is tried again later, each time later than before: nothing is refused
// for good.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/machine.h"
#include "compiler/program.h"
#include "interp/back_off.h"
#include "tables/records.h"

namespace kvn {

class Interpreter;

struct CompiledRoutine {
  PrcRecord record;  // as its last call found it, its header read
  std::unique_ptr<Program> program;
  int calls = 0;
  int passes = 0;
  BackOff compiling{1};
};

class CompiledRoutines {
 public:
  explicit CompiledRoutines(Interpreter& interpreter);

  // At a call of the routine, and after a pass of a loop of it that the
  // text path ran: the routine with its program, compiled now if it is
  // warm enough; null while it has none.
  CompiledRoutine* callStarting(const PrcRecord& routine);
  CompiledRoutine* loopPassed(const PrcRecord& routine);
  // The routine's entry, made on first use.
  CompiledRoutine& at(std::int32_t index);

  ProgramMachine& machine() { return machine_; }
  void clear();

  // How warm a routine must be to be compiled: its calls, or the passes of
  // its loops the text path has run.
#ifdef KAVRIN_STRESS_COMPILING
  static constexpr int kWarmCalls = 1;
  static constexpr int kWarmPasses = 1;
#else
  static constexpr int kWarmCalls = 2;
  static constexpr int kWarmPasses = 16;
#endif

 private:
  Interpreter& interpreter_;
  CompiledRoutine* compileIfWarm(const PrcRecord& routine, CompiledRoutine& entry);

  std::vector<std::unique_ptr<CompiledRoutine>> routines_;
  ProgramMachine machine_;
};

}  // namespace kvn
