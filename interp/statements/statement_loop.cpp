// The statement loop and the two entry points that start execution.
#include "interp/interpreter.h"
#include "platform/console.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"
#include "platform/stop_signals.h"
#include "tables/cache_switch.h"

namespace kvn {

// Blocks nest fully: a block ends when a statement begins with one of its
// stop words (ELSE, ENDIF, ENDCASE), at the end of the script, or when
// control leaves it: a loop that moved the scan position leaves the
// branches opened inside the loop's body, and RETURN or a routine end
// leaves every branch of the routine.
void Interpreter::runBlockFrom(const TokenSet& stopSet, int entryLoopDepth) {
  checkNesting();
  for (;;) {
    endProgramOnStopSignal();
    if (!runNextStatement(stopSet)) return;
    if (flow != Flow::normal) {
      if (flow == Flow::loopJump && flowLoopLevel > entryLoopDepth) {
        flow = Flow::normal;
        continue;
      }
      return;
    }
  }
}

namespace {

const TokenSet kThenBranchStops{tok::kwElse, tok::kwEndif};
const TokenSet kElseBranchStops{tok::kwEndif};
const TokenSet kCaseStops{tok::kwEndcase};

const TokenSet& stopsOf(OpenBlock::Kind kind) {
  switch (kind) {
    case OpenBlock::Kind::thenBranch: return kThenBranchStops;
    case OpenBlock::Kind::elseBranch: return kElseBranchStops;
    default: return kCaseStops;
  }
}

}  // namespace

// The blocks open at the statement are read on innermost first, as if
// each had been entered by its IF or SWITCH: when one ends, its construct
// does what it does after its branch (an IF's then-branch ending at ELSE
// passes over the ELSE branch, a case passes over the cases after it),
// and the block around it goes on, unless control left it too.
void Interpreter::resumeRoutine(std::span<const OpenBlock> blocks) {
  auto entryOf = [&](std::size_t k) { return k == 0 ? loopBase() : blocks[k - 1].entryLoopDepth; };
  const std::size_t count = blocks.size();
  runBlockFrom(count == 0 ? TokenSet{} : stopsOf(blocks[count - 1].kind), entryOf(count));
  for (std::size_t k = count; k >= 1; --k) {
    if (flow == Flow::normal) {
      switch (blocks[k - 1].kind) {
        case OpenBlock::Kind::thenBranch:
          if (scanner_.token == tok::kwElse) skipTo(kElseBranchStops, tok::kwIf, tok::kwEndif);
          break;
        case OpenBlock::Kind::elseBranch:
          break;
        case OpenBlock::Kind::caseBranch:
          if (peekToken() == tok::kwEndswitch) {
            nextToken();
          } else {
            skipTo(TokenSet{tok::kwEndswitch}, tok::kwSwitch, tok::kwEndswitch);
          }
          break;
      }
    }
    if (flow != Flow::normal) {
      if (flow != Flow::loopJump || flowLoopLevel <= entryOf(k - 1)) continue;
      flow = Flow::normal;
    }
    runBlockFrom(k == 1 ? TokenSet{} : stopsOf(blocks[k - 2].kind), entryOf(k - 1));
  }
}

// Reads and runs one statement; false when the block ends before it. A
// statement's keyword read before is replayed at once.
bool Interpreter::runNextStatement(const TokenSet& stopSet) {
  if (!cachesOn || !readRememberedKeyword()) nextToken();
  if (scanner_.token == tok::end || scanner_.token == tok::error) {
    flow = Flow::endRun;
    if (scanner_.token == tok::end && callDepth > 0) throw ScriptEnded{};
    return false;
  }
  if (stopSet.contains(scanner_.token)) return false;
  statementStarting();
  dispatchStatement();
  return true;
}

void Interpreter::dispatchStatement() {
  switch (scanner_.token) {
    case tok::kwElse:
    case tok::kwEndif:
    case tok::kwEndcase:
    case tok::semicolon:
      return;
    case tok::kwIf: ifStatement(); return;
    case tok::kwWhile: whileStatement(); return;
    case tok::kwWend: wendStatement(); return;
    case tok::kwFor: forStatement(); return;
    case tok::kwEndfor: endForStatement(); return;
    case tok::kwRepeat: repeatStatement(); return;
    case tok::kwUntil: untilStatement(); return;
    case tok::kwContinue: continueStatement(); return;
    case tok::kwSwitch: switchStatement(); return;
    case tok::localVariable:
    case tok::globalVariable: assignVariable(); return;
    case tok::kwGlobal: declareVariables(-1); return;
    case tok::kwLocal: declareVariables(callDepth); return;
    case tok::kwWrite: writeStatement(false); return;
    case tok::kwWriteln: writelnStatement(); return;
    case tok::kwRead: readStatement(); return;
    case tok::kwReadln: readlnStatement(); return;
    case tok::routineName: {
      const std::string_view name = std::string_view(scanner_.tokenText).substr(0, limits::nameLength);
      if (calls_.frame() != nullptr && calls_.frame()->routineName == name && peekToken() == tok::assign) {
        nextToken();
        assignResult();
        if (peekToken() == tok::semicolon) nextToken();
      } else {
        invokeRoutine();
      }
      return;
    }
    case tok::kwReturn: returnStatement(); return;
    case tok::kwEndproc: endRoutine(); return;
    default:
      consoleWriteLine();
      raise(ScriptError::syntaxError);
  }
}

// Moves the scan position to the routine's first statement, reading its
// header the first time it runs, and gives the frame the result type.
void Interpreter::enterRoutineBody(PrcRecord& routine, CallFrame& frame) {
  if (routine.paramCount == -1) {
    jumpTo(routine.startLine, routine.startPosition);
    parseHeader();
    routine = prcTable->current();
  }
  jumpTo(routine.startLine, routine.startPosition);
  frame.resultType = routine.resultType;
}

// Runs a script routine called from a running one: its frame (with the
// arguments bound when there are any), one call level deeper, the position
// to return to saved, from its first statement until it ends. A routine
// called with its arguments may run from its compiled program instead.
void Interpreter::runScriptRoutine(PrcRecord& routine, ArgumentFrame* arguments, bool mayCompile) {
  CallFrame& frame = calls_.pushFrame(routine.name.view(), routine.resultType, loops_.depth());
  frame.routineIndex = routine.routineIndex;
  if (cachesOn && mayCompile && arguments != nullptr && runCompiledCall(routine, frame, *arguments)) {
    if (flow == Flow::leaveRoutine) flow = Flow::normal;
    return;
  }
  if (arguments != nullptr) bindScriptArguments(*arguments, callDepth + 1, frame);
  ++callDepth;
  pushPosition();
  enterRoutineBody(routine, frame);
  runBlock(TokenSet{});
  if (flow == Flow::leaveRoutine) flow = Flow::normal;
}

// The outermost routine is no call: it runs at call depth 0 with no
// position to return to, so that its end ends the run.
void Interpreter::run(std::string_view routineName) {
  const std::string name = upperCase(routineName.substr(0, limits::nameLength));
  flow = Flow::normal;
  if (cachesOn) forgetCompiledFrames();
  calls_.dropPositions();
  calls_.popAllFrames();
  callDepth = 0;
  loops_.unwind();
  if (!prcTable->findByName(name)) raise(ScriptError::procedureNotDefined, name);
  PrcRecord routine = prcTable->current();
  CallFrame& frame = calls_.pushFrame(routine.name.view(), routine.resultType, 0);
  frame.routineIndex = routine.routineIndex;
  const RunningScript running(*this);
  enterRoutineBody(routine, frame);
  errorFlag = false;
  try {
    if (!cachesOn || !runCompiledOutermost(routine, frame)) runBlock(TokenSet{});
  } catch (const ScriptEnded&) {
  }
}

void Interpreter::callRoutine(std::string_view routineName) {
  const PrcRecord kept = prcTable->current();
  const std::string name = upperCase(routineName.substr(0, limits::nameLength));
  if (!prcTable->findByName(name)) {
    prcTable->current() = kept;
    raise(ScriptError::procedureNotDefined, name);
  }
  PrcRecord routine = prcTable->current();
  if (callDepth >= maxCallDepth) runtimeError(runtime_codes::stackOverflow);
  try {
    runScriptRoutine(routine, nullptr);
  } catch (const ScriptEnded&) {
  }
  prcTable->current() = kept;
}

}  // namespace kvn
