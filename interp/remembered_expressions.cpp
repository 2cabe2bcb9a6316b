// Numeric, truth-valued and text expressions run from their compiled form where
// one is remembered for the scan position and may be trusted; otherwise
// (and always the first time) read token by token, after which the
// expression is compiled from the scans its reading left in the token
// cache.
#include "interp/expression_compiler.h"
#include "interp/interpreter.h"
#include "tables/cache_switch.h"
#include "tables/value_storage.h"

namespace kvn {

double Interpreter::numericExpression() {
  if (!cachesOn) return numericSum();
  double value = 0.0;
  if (runCompiled(ExpressionKind::numeric, value)) return value;
  return readNumericExpression();
}

// The token path of a numeric expression, compiled after it was read.
double Interpreter::readNumericExpression() {
  const std::int32_t startLine = scanner_.lineNumber;
  const int startPos = scanner_.linePos;
  const double value = numericSum();
  rememberExpression(ExpressionKind::numeric, startLine, startPos);
  return value;
}

bool Interpreter::booleanExpression() {
  if (!cachesOn) return truthEquality();
  double value = 0.0;
  if (runCompiled(ExpressionKind::boolean, value)) return value != 0.0;
  const std::int32_t startLine = scanner_.lineNumber;
  const int startPos = scanner_.linePos;
  const bool result = truthEquality();
  rememberExpression(ExpressionKind::boolean, startLine, startPos);
  return result;
}

std::string Interpreter::stringExpression() {
  if (!cachesOn) return stringConcatenation();
  double unused = 0.0;
  if (runCompiled(ExpressionKind::text, unused)) return textStack_.value();
  return readStringExpression();
}

// A text expression stored into STRING storage as an assignment stores
// it: a compiled one straight from where it was worked out.
void Interpreter::storeStringExpression(std::uint8_t* storage) {
  double unused = 0.0;
  if (cachesOn && runCompiled(ExpressionKind::text, unused)) {
    storeStringBytes(storage, textStack_.value());
    return;
  }
  storeStringBytes(storage, cachesOn ? readStringExpression() : stringConcatenation());
}

// The token path of a text expression, compiled after it was read.
std::string Interpreter::readStringExpression() {
  const std::int32_t startLine = scanner_.lineNumber;
  const int startPos = scanner_.linePos;
  std::string value = stringConcatenation();
  rememberExpression(ExpressionKind::text, startLine, startPos);
  return value;
}

// Whether the compiled form may stand for the token path here: its
// variable and routine references were resolved against the same tables
// (every change of the variable or routine table counts a generation) and
// either the same call depth or a level of the same shape, whose variables
// it reads by their place; no error is pending, and nesting its
// parentheses could not come near the stack limit the token path checks.
bool Interpreter::compiledUsable(const CompiledExpression& compiled) {
  if (compiled.readsByPlace) return compiledUsableAtShape(compiled, levelShapes_.shapeAt(callDepth));
  if (compiled.state != CompiledExpression::State::compiled || errorFlag) return false;
  if (compiled.routineGeneration != routineGeneration_ || compiled.variableGeneration != visibleVariableGeneration() ||
      compiled.callDepth != callDepth) {
    return false;
  }
  return compiled.parenDepth == 0 || !nearNestingLimit(static_cast<std::size_t>(compiled.parenDepth));
}

// Whether a form that reads the routine's variables by their place may
// stand for the token path at a level of `shape`.
bool Interpreter::compiledUsableAtShape(const CompiledExpression& compiled, std::uint32_t shape) {
  if (compiled.state != CompiledExpression::State::compiled || errorFlag) return false;
  if (compiled.routineGeneration != routineGeneration_ || compiled.levelShape != shape ||
      compiled.globalsGeneration != scopeGenerations_.globals()) {
    return false;
  }
  return compiled.parenDepth == 0 || !nearNestingLimit(static_cast<std::size_t>(compiled.parenDepth));
}

// Runs the expression of `kind` at the scan position from its compiled
// form and leaves the scanner where the token path leaves it; false (and
// nothing changed) when there is none to trust or a step would fault.
bool Interpreter::runCompiled(ExpressionKind kind, double& value) {
  CompiledExpression* compiled = expressionCache_.find(kind, scanner_.lineNumber, scanner_.linePos);
  if (compiled == nullptr || !compiledUsable(*compiled)) return false;
  if (!compiled->calls.empty()) {
    if (runCallingSteps(*compiled, value) == CallingRun::fallBack) return false;
  } else if (!evaluateSteps(compiled->steps, levelShapes_.storageAt(callDepth), textStack_, callArea, value)) {
    return false;
  }
  scanner_.restore(compiled->end);
  return true;
}

// After the token path read the expression of `kind` that started at
// (startLine, startPos): compiles it unless a trusted form exists or it
// cannot be compiled.
void Interpreter::rememberExpression(ExpressionKind kind, std::int32_t startLine, int startPos) {
  if (!readBefore(startLine, startPos)) return;
  CompiledExpression* compiled = expressionCache_.entry(kind, startLine, startPos);
  if (compiled == nullptr || errorFlag || compiled->activeRuns > 0) return;
  // a step faulted or nesting was near its limit: nothing to redo
  if (compiled->state == CompiledExpression::State::compiled && compiledUsable(*compiled)) return;
  if (compiled->learning.waiting()) return;
  if (compiled->state != CompiledExpression::State::unknown) compiled->learning.failed();
  ++rememberedRevision_;
  // Looking up the variables must not disturb the records the reading left.
  const VarRecord variableRecord = varTable->current();
  const PrcRecord routineRecord = prcTable->current();
  const PrmRecord parameterRecord = prmTable->current();
  ExpressionCompiler compiler(*this, scanner_.tokenCache, startLine, startPos);
  const bool compiledNow = compiler.compile(kind, scanner_.lineNumber, scanner_.linePos, *compiled);
  varTable->current() = variableRecord;
  prcTable->current() = routineRecord;
  prmTable->current() = parameterRecord;
  if (!compiledNow) {
    const BackOff learning = compiled->learning;
    *compiled = CompiledExpression{};
    compiled->learning = learning;
    compiled->state = CompiledExpression::State::refused;
    return;
  }
  compiled->state = CompiledExpression::State::compiled;
  compiled->variableGeneration = visibleVariableGeneration();
  compiled->routineGeneration = routineGeneration_;
  compiled->callDepth = callDepth;
  compiled->levelShape = levelShapes_.shapeAt(callDepth);
  compiled->globalsGeneration = scopeGenerations_.globals();
  scanner_.markInto(compiled->end);
}

}  // namespace kvn
