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
  const auto level = static_cast<std::size_t>(loop.level);
  if (forBindings_.size() <= level) forBindings_.resize(level + 1);
  ForLoopBinding& binding = forBindings_[level];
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

// A loop is opened at `level`: whatever was bound there is gone. (Loop
// depth only grows through opening loops, so a binding not forgotten is
// the record at its level whenever the depth is back at that level.)
void Interpreter::forgetForLoop(int level) {
  if (level >= 0 && static_cast<std::size_t>(level) < forBindings_.size()) {
    forBindings_[static_cast<std::size_t>(level)].valid = false;
  }
}

// ENDFOR for the innermost loop when it is a bound FOR loop of the running
// routine whose variable is still where it was found; false otherwise.
bool Interpreter::runBoundEndFor() {
  if (!cachesOn) return false;
  const int level = loopDepth;
  const int base = callFrame != nullptr ? callFrame->loopBase : 0;
  if (level <= base || static_cast<std::size_t>(level) >= forBindings_.size()) return false;
  const ForLoopBinding& binding = forBindings_[static_cast<std::size_t>(level)];
  if (!binding.valid || binding.variableGeneration != visibleVariableGeneration()) return false;
  binding.variable.storeNumber(addReals(binding.variable.number(), binding.step));
  const double value = binding.variable.number();
  const bool goOn = binding.step > 0.0 ? value <= binding.limit : value >= binding.limit;
  if (goOn) {
    jumpTo(binding.startLine, binding.startPosition);
  } else {
    jumpTo(binding.endLine, binding.endPosition);
    leaveLoop(level);
  }
  signalLoopJump(level);
  return true;
}

}  // namespace kvn
