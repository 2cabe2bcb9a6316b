// Functions called from compiled expressions, run from their chains of
// remembered statements (interp/routine_program.h).
//
// A call run from its chain has a frame with its parameters bound but not
// in the table, as every call whose statements run from compiled steps
// has, and one call level more; it saves no return position and leaves
// the scanner alone until its end, where it leaves it as the routine's
// end leaves it (nothing in between reads it: a call restores its own
// place, a fault after a call moves to where it is raised). The chain's
// expressions read the parameters from the call's own storage, so the
// level's shape and generations are recorded only when something else
// may look at the level (recordDeferredBinding).
// Each statement is checked before it runs as the statement loop would
// check it; where that fails, the call goes on from the statement as the
// statement loop runs it, the scanner, return position and binding made
// first as they would stand there.
#include <algorithm>

#include "interp/interpreter.h"
#include "interp/number_steps.h"
#include "platform/invariant.h"
#include "platform/stop_signals.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

// The most guards a chain may have.
constexpr std::size_t kMaxGuards = 16;

}  // namespace

// The call of a script function with its arguments worked out, as
// runCompiledCall makes it, from the routine's chain; false, nothing done,
// where the call is to run its statements.
bool Interpreter::runRoutineProgram(CompiledCall& call, const double* arguments) {
  const PrcRecord& routine = call.routine;
  if (call.program == nullptr) call.program = routinePrograms_.find(routine.startLine, routine.startPosition);
  RoutineProgram* program = call.program;
  if (program == nullptr || !program->ready || errorFlag || routine.paramCount < 0) return false;
  const ParameterList& parameters = *call.parameters;
  const std::size_t count = parameters.size();
  const int level = callDepth + 1;
  // The parameters must be able to wait outside the table and the level
  // must be empty and known. The stack is far from the statement loop's
  // limit: the call's checks have just found it so.
  if (count > kMaxChainParameters || varTable->size() + unboundParameterCount_ + count >= VarTable::maxRecords ||
      levelShapes_.shapeAt(level) != LevelShapes::kEmpty) {
    return false;
  }
  CallFrame& frame = calls_.pushUnnamedFrame(routine.resultType, loops_.depth());
  frame.level = level;
  frame.bindingDeferred = true;
  frame.chainParameterList = &parameters;
  const void* locals[kMaxChainParameters];
  for (std::size_t i = 0; i < count; ++i) {
    NumberStorage& storage = frame.chainParameters[i];
    storage.real = 0.0;
    storeNumber(parameters[i].valueType, &storage, arguments[i]);
    locals[i] = &storage;
  }
  unboundParameterCount_ += count;
  ++callDepth;
  runProgramChain(*program, routine, locals, call.atCall);
  prcTable->current() = routine;
  argumentsOfCallWithin(calls_.arguments());
  return true;
}

// The guards' tests in turn, then the RETURN of the first that holds or
// the last RETURN.
void Interpreter::runProgramChain(RoutineProgram& program, const PrcRecord& routine, const void* const* locals,
                                  const ScannerMark& atCall) {
  const bool checked = chainUsable(program);
  const RememberedStatement* result = program.result;
  std::size_t at = 0;
  for (; at < program.guards.size(); ++at) {
    const ProgramGuard& guard = program.guards[at];
    endProgramOnStopSignal();
    if (!checked && !chainStatementUsable(*guard.test, program.levelShape)) {
      continueRoutine(program, routine, at, ChainStop::beforeStatement, atCall);
      return;
    }
    statementStarting();
    double test = 0.0;
    if (!evaluateStatementSteps(guard.test->expression->steps, locals, textStack_, callArea, test)) {
      continueRoutine(program, routine, at, ChainStop::testFaulted, atCall);
      return;
    }
    if (test != 0.0) {
      result = guard.value;
      break;
    }
  }
  const bool inThenBranch = at < program.guards.size();
  endProgramOnStopSignal();
  if (!checked && !chainStatementUsable(*result, program.levelShape)) {
    continueRoutine(program, routine, at, inThenBranch ? ChainStop::thenUnusable : ChainStop::beforeStatement,
                    atCall);
    return;
  }
  statementStarting();
  // What running RETURN leaves that nothing after it sets again.
  scanner_.peeked.valid = false;
  scanner_.scannedNumber = LiteralNumber{};
  scanner_.lastFound = FoundRecord::keyword;
  CompiledExpression& value = *result->expression;
  double number = 0.0;
  const bool worked = value.calls.empty()
                          ? evaluateStatementSteps(value.steps, locals, textStack_, callArea, number)
                          : runCallingSteps(value, number, locals) == CallingRun::done;
  if (!worked) {
    continueRoutine(program, routine, at, ChainStop::valueFaulted, atCall);
    return;
  }
  // Storing the result faults where the value's reading ended.
  scanner_.moveTo(value.end.position);
  scanner_.literal = value.end.literal;
  numberResultStorage(routine.resultType).storeNumber(number);
  endChainCall(atCall);
}

// Checks every statement of the chain and, where all may run from what
// was remembered of them, notes what they were found so under.
bool Interpreter::checkChain(RoutineProgram& program) {
  int parenDepth = program.result->expression->parenDepth;
  for (const ProgramGuard& guard : program.guards) {
    if (!chainStatementUsable(*guard.test, program.levelShape) ||
        !chainStatementUsable(*guard.value, program.levelShape)) {
      return false;
    }
    parenDepth = std::max({parenDepth, guard.test->expression->parenDepth, guard.value->expression->parenDepth});
  }
  if (!chainStatementUsable(*program.result, program.levelShape)) return false;
  program.checkedRevision = rememberedRevision_;
  program.checkedRoutines = routineGeneration_;
  program.checkedGlobals = scopeGenerations_.globals();
  program.parenDepth = parenDepth;
  return true;
}

// Whether the statement may run from what was remembered of it, as the
// statement loop's check finds where the level has the chain's shape.
bool Interpreter::chainStatementUsable(const RememberedStatement& statement, std::uint32_t shape) {
  const CompiledExpression& compiled = *statement.expression;
  return statement.ready && compiled.readsByPlace && samePlace(compiled.end.position, statement.expressionEnd) &&
         compiledUsableAtShape(compiled, shape);
}

// The routine's end as the RETURN statement ends it: the frame dropped,
// the call level and the scanner's place and token those of the call.
void Interpreter::endChainCall(const ScannerMark& atCall) {
  CallFrame& frame = *calls_.frame();
  if (frame.bindingDeferred) {
    KAVRIN_INVARIANT(unboundParameterCount_ >= frame.chainParameterList->size());
    unboundParameterCount_ -= frame.chainParameterList->size();
    frame.chainParameterList = nullptr;
    frame.bindingDeferred = false;
    calls_.popFrame();
  } else {
    dropLocals();  // the parameters went into the table meanwhile
  }
  --callDepth;
  scanner_.moveTo(atCall.position);
  scanner_.token = atCall.token;
  scanner_.tokenText.assign(atCall.tokenText);
}

// The call goes on from the chain's statement `at` as the statement loop
// runs it: binding recorded, the scanner as the call left it saved as the
// return position, then put where the statements before left it.
void Interpreter::continueRoutine(const RoutineProgram& program, const PrcRecord& routine, std::size_t at,
                                  ChainStop stop, const ScannerMark& atCall) {
  calls_.frame()->routineName = routine.name;
  recordDeferredBinding(*calls_.frame());
  scanner_.restore(atCall);
  scanner_.peeked.valid = false;
  pushPosition();
  standBeforeChainStatement(program, routine, at);
  const bool inThenBranch = at < program.guards.size();
  // The last RETURN in an ELSE branch runs in the branch's block.
  const bool inElseBranch = !inThenBranch && program.resultInElse;
  switch (stop) {
    case ChainStop::beforeStatement:
      if (inElseBranch) {
        runBlock(TokenSet{tok::kwEndif});
        if (flow != Flow::normal) break;
      }
      runBlock(TokenSet{});
      break;
    case ChainStop::testFaulted:
      readRememberedKeyword();
      ifStatement();
      if (flow == Flow::normal) runBlock(TokenSet{});
      break;
    case ChainStop::thenUnusable:
      replayRememberedKeyword(program.guards[at].test->afterThen);
      runIfBranches(true);
      if (flow == Flow::normal) runBlock(TokenSet{});
      break;
    case ChainStop::valueFaulted:
      if (inThenBranch) replayRememberedKeyword(program.guards[at].test->afterThen);
      // What the remembered RETURN left before it read the statement.
      scanner_.literal = LiteralNumber{};
      scanner_.token = tok::kwReturn;
      readRememberedKeyword();
      returnStatement();
      break;
  }
  if (flow == Flow::leaveRoutine) flow = Flow::normal;
}

// The scanner as the statement loop leaves it before the chain's
// statement `at`: at the routine's first statement, or after the ENDIF of
// the guard before, whose THEN branch was passed over.
void Interpreter::standBeforeChainStatement(const RoutineProgram& program, const PrcRecord& routine,
                                            std::size_t at) {
  if (at == 0) {
    jumpTo(routine.startLine, routine.startPosition);
    return;
  }
  const ProgramGuard& before = program.guards[at - 1];
  replayRememberedKeyword(before.test->afterThen);
  scanner_.restore(before.skip->end);
  keywordFound(before.skip->end.token);
}

// After a call of the routine ran its statements: learns its chain from
// the statements remembered.
void Interpreter::learnRoutineProgram(const PrcRecord& routine, const ParameterList& parameters) {
  if (errorFlag || flow != Flow::normal || routine.paramCount < 0) return;
  RoutineProgram* program = routinePrograms_.entry(routine.startLine, routine.startPosition);
  if (program == nullptr || program->ready || program->learning.waiting()) return;
  if (learnProgramChain(routine, parameters, *program)) return;
  program->guards.clear();
  program->learning.failed();
}

bool Interpreter::learnProgramChain(const PrcRecord& routine, const ParameterList& parameters,
                                    RoutineProgram& program) {
  if (!isNumericKind(routine.resultType) || parameters.size() > kMaxChainParameters) return false;
  // The level's shape once the parameters are bound, as binding them
  // found it before.
  std::uint32_t shape = LevelShapes::kEmpty;
  for (const PrmRecord& parameter : parameters) {
    if (parameter.byReference != 0 || !isNumericKind(parameter.valueType)) return false;
    shape = levelShapes_.knownStep(shape, parameter.name, parameter.valueType);
    if (shape == LevelShapes::kUnknown) return false;
  }
  const auto learnt = [&](const RememberedStatement* statement, int keyword) {
    return statement != nullptr && statement->ready && statement->keyword == keyword &&
           statement->expression != nullptr && statement->expression->levelShape == shape;
  };
  // The last RETURN, at `at`, ends the chain.
  const auto ends = [&](const ScanPosition& at, bool inElse) {
    const RememberedStatement* result = keywordStatements_.find(at.lineNumber, at.linePos);
    if (!learnt(result, tok::kwReturn)) return false;
    program.result = result;
    program.resultInElse = inElse;
    program.levelShape = shape;
    program.ready = true;
    return true;
  };
  program.guards.clear();
  ScanPosition at{routine.startLine, routine.startPosition, {}};
  for (std::size_t guards = 0; guards <= kMaxGuards; ++guards) {
    if (ends(at, false)) return true;
    const RememberedStatement* statement = keywordStatements_.find(at.lineNumber, at.linePos);
    if (!learnt(statement, tok::kwIf)) return false;
    const ScanPosition& then = statement->afterThen.position;
    const RememberedStatement* value = keywordStatements_.find(then.lineNumber, then.linePos);
    const RememberedSkip* skip =
        skips_.find(then.lineNumber, then.linePos, static_cast<std::size_t>(BranchSkip::thenBranch));
    if (!learnt(value, tok::kwReturn) || skip == nullptr || !skip->ready ||
        (skip->end.token != tok::kwEndif && skip->end.token != tok::kwElse)) {
      return false;
    }
    program.guards.push_back(ProgramGuard{statement, value, skip});
    at = skip->end.position;
    if (skip->end.token == tok::kwElse) return ends(at, true);
  }
  return false;
}

}  // namespace kvn
