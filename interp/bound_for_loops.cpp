// ENDFOR of a bound FOR loop: advances the variable, tests it against the
// limit and moves the scan position exactly as the plain ENDFOR does,
// without finding the loop record and the variable again.
#include "interp/interpreter.h"
#include "lang/arithmetic.h"
#include "lang/stored_value.h"
#include "tables/cache_switch.h"

namespace kvn {

// Binds the FOR loop `loop`, met at its ENDFOR with its end recorded: from
// here on its record does not change until the loop is left.
void Interpreter::bindForLoop(const LoopRecord& loop) {
  if (!cachesOn || loop.level < 1 || loop.endLine == 0) return;
  if (!varTable->findByKey(loop.varLevel, loop.varName.view())) return;
  const VarRecord& variable = varTable->current();
  ForLoopBinding& binding = loops_.bindingAt(loop.level);
  binding.valid = true;
  binding.variableGeneration = visibleVariableGeneration();
  binding.variable = variable.value.reference();
  binding.limit = loop.limit;
  binding.step = loop.step;
  binding.startLine = loop.startLine;
  binding.startPosition = loop.startPosition;
  binding.endLine = loop.endLine;
  binding.endPosition = loop.endPosition;
}

// ENDFOR for the innermost loop when it is a bound FOR loop of the running
// routine whose variable is still where it was found; false otherwise.
bool Interpreter::runBoundEndFor() {
  if (!cachesOn) return false;
  const int level = loops_.depth();
  if (level <= loopBase()) return false;
  const ForLoopBinding* bound = loops_.boundAt(level);
  if (bound == nullptr || bound->variableGeneration != visibleVariableGeneration()) return false;
  const ForLoopBinding& binding = *bound;
  binding.variable.storeNumber(addReals(binding.variable.number(), binding.step));
  const double value = binding.variable.number();
  const bool goOn = binding.step > 0.0 ? value <= binding.limit : value >= binding.limit;
  if (goOn) {
    jumpTo(binding.startLine, binding.startPosition);
  } else {
    jumpTo(binding.endLine, binding.endPosition);
    loops_.leave(level);
  }
  signalLoopJump(level);
  return true;
}

}  // namespace kvn
