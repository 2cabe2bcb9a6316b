// ENDFOR of a bound FOR loop: advances the variable, tests it against the
// limit and moves the scan position exactly as the plain ENDFOR does,
// without finding the loop record and the variable again.
#include <cmath>

#include "interp/interpreter.h"
#include "platform/arithmetic.h"
#include "tables/cache_switch.h"
#include "tables/stored_value.h"

namespace kvn {

// Binds the FOR loop `loop`, met at its ENDFOR with its end recorded: from
// here on its record does not change until the loop is left.
void Interpreter::bindForLoop(const LoopRecord& loop) {
  if (!cachesOn || loop.level < 1 || loop.endLine < 1 || loop.endLine > lineCount || loop.startLine < 1 ||
      loop.startLine > lineCount) {
    return;
  }
  if (!variables().findByKey(loop.varLevel, loop.varName.view())) return;
  const VarRecord& variable = varTable->current();
  ForLoopBinding& binding = loops_.bindingAt(loop.level);
  binding.valid = true;
  binding.variableGeneration = visibleVariableGeneration();
  binding.variable = variable.value.reference();
  binding.limit = loop.limit;
  binding.step = loop.step;
  binding.wholeStepOfLongint = variable.value.type() == ValueType::longint && std::trunc(loop.step) == loop.step &&
                               std::fabs(loop.step) <= 2147483648.0;
  binding.start = {loop.startLine, loop.startPosition, lineText(loop.startLine)};
  binding.end = {loop.endLine, loop.endPosition, lineText(loop.endLine)};
  binding.body.state = LoopBody::State::unknown;
  binding.body.learning = BackOff{4};
  binding.body.statements.clear();
}

// The binding of the innermost loop when it is a bound FOR loop of the
// running routine whose variable is still where it was found.
ForLoopBinding* Interpreter::boundInnermostLoop() {
  if (!cachesOn) return nullptr;
  const int level = loops_.depth();
  if (level <= loopBase()) return nullptr;
  ForLoopBinding* bound = loops_.boundAt(level);
  if (bound == nullptr || bound->variableGeneration != visibleVariableGeneration()) return nullptr;
  return bound;
}

namespace {

// The loop variable advanced by the step and stored, read back. A LONGINT
// counted by a whole step is added to as a whole number: the sum (below
// 2^32) is a 6-byte real exactly, as adding the reals would give it.
double advanced(const ForLoopBinding& binding) {
  if (binding.wholeStepOfLongint) {
    auto* variable = static_cast<std::int32_t*>(binding.variable.address());
    const double next = *variable + binding.step;
    if (next >= -2147483648.0 && next <= 2147483647.0) {
      *variable = static_cast<std::int32_t>(next);
      return next;
    }
  }
  binding.variable.storeNumber(addReals(binding.variable.number(), binding.step));
  return binding.variable.number();
}

}  // namespace

// The loop variable advanced by the step; whether the loop goes on.
bool Interpreter::advanceBoundLoop(const ForLoopBinding& binding) {
  const double value = advanced(binding);
  return binding.step > 0.0 ? value <= binding.limit : value >= binding.limit;
}

// Past the ENDFOR of the bound loop at `level`, which is left.
void Interpreter::leaveBoundLoop(const ForLoopBinding& binding, int level) {
  scanner_.moveTo(binding.end);
  loops_.leave(level);
  signalLoopJump(level);
}

// ENDFOR of the bound innermost loop: back to the body, whose passes run
// here while they may, or past the end.
void Interpreter::runBoundEndFor(ForLoopBinding& binding) {
  const int level = loops_.depth();
  if (!advanceBoundLoop(binding)) {
    leaveBoundLoop(binding, level);
    return;
  }
  scanner_.moveTo(binding.start);
  signalLoopJump(level);
  runBoundLoopBody(binding, level);
}

}  // namespace kvn
