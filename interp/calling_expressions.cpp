// Compiled numeric and truth-valued expressions that call script functions. A call runs the
// routine as the token path runs it, with the scanner standing where the
// token path stands, so that everything the routine does and reports is
// the same. Until the first call has run, a step that would fault hands
// the expression back to the token path, which raises the error as it
// always does; after it the expression cannot be read again (the call
// would run twice), so the fault is raised here, from where the token path
// would raise it.
#include "interp/interpreter.h"
#include "interp/number_steps.h"
#include "platform/arithmetic.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

// A binary operator as the token path applies it: raising its fault.
double applyRaising(ExpressionStep::Op op, double a, double b) {
  using Op = ExpressionStep::Op;
  switch (op) {
    case Op::add: return addReals(a, b);
    case Op::subtract: return subtractReals(a, b);
    case Op::multiply: return multiplyReals(a, b);
    case Op::divide: return divideReals(a, b);
    case Op::remainder: return remainderOf(a, b);
    case Op::power: return powerOf(a, b);
    default: return a;
  }
}

// Marks an expression as running for as long as it runs, exceptions
// included.
class ActiveRun {
 public:
  explicit ActiveRun(CompiledExpression& compiled) : compiled_(compiled) { ++compiled_.activeRuns; }
  ~ActiveRun() { --compiled_.activeRuns; }
  ActiveRun(const ActiveRun&) = delete;
  ActiveRun& operator=(const ActiveRun&) = delete;

 private:
  CompiledExpression& compiled_;
};

}  // namespace

CallingRun Interpreter::runCallingSteps(CompiledExpression& compiled, double& value, const void* const* ownLocals) {
  using Op = ExpressionStep::Op;
  const ActiveRun running(compiled);
  double stack[kMaxExpressionStack];
  std::size_t depth = 0;
  bool called = false;
  const void* const* locals = ownLocals != nullptr ? ownLocals : levelShapes_.storageAt(callDepth);
  for (const ExpressionStep& step : compiled.steps) {
    switch (step.op) {
      case Op::callChecks:
        if (callDepth < maxCallDepth && !nearNestingLimit(0)) break;
        if (!called) return CallingRun::fallBack;
        callChecksFailing(compiled.calls[static_cast<std::size_t>(step.site)]);
        break;
      case Op::storeArgument:
        if (step.type == ValueType::real || truncatesToLongint(stack[depth - 1])) break;
        if (!called) return CallingRun::fallBack;
        jumpTo(step.faultLine, step.faultPos);
        truncToLong(stack[depth - 1]);
        break;
      case Op::callRoutine: {
        CompiledCall& call = compiled.calls[static_cast<std::size_t>(step.site)];
        depth -= call.parameters->size();
        runCompiledCall(call, stack + depth);
        called = true;
        stack[depth++] = functionResult(call.routine.resultType);
        if (ownLocals == nullptr) locals = levelShapes_.storageAt(callDepth);
        break;
      }
      default:
        if (applyNumberStep(step, stack, depth, locals)) break;
        if (!called) return CallingRun::fallBack;
        jumpTo(step.faultLine, step.faultPos);
        stack[depth - 2] = applyRaising(step.op, stack[depth - 2], stack[depth - 1]);
        --depth;
        break;
    }
  }
  value = stack[0];
  return CallingRun::done;
}

// Where the checks a call makes before its arguments fail (too deep a
// nesting of calls), they raise their error as the token path does.
void Interpreter::callChecksFailing(const CompiledCall& call) {
  jumpTo(call.checksLine, call.checksPos);
  if (callDepth >= maxCallDepth) runtimeError(runtime_codes::stackOverflow);
  checkNesting();
}

// The call of a script function with its arguments worked out, as
// invokeRoutine makes it.
void Interpreter::runCompiledCall(CompiledCall& call, const double* arguments) {
  if (runRoutineProgram(call, arguments)) return;
  ArgumentFrame& frame = calls_.pushArguments();
  frame.parameters = call.parameters;
  const ParameterList& parameters = *call.parameters;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    ScriptArgument argument = temporaryArgument(parameters[i], frame);
    argument.value.storeNumber(arguments[i]);
    frame.scriptArguments.push_back(argument);
  }
  scanner_.restore(call.atCall);
  scanner_.peeked.valid = false;
  PrcRecord routine = call.routine;
  runScriptRoutine(routine, &frame);
  learnRoutineProgram(routine, parameters);
  prcTable->current() = routine;
  popArgumentFrame();
}

}  // namespace kvn
