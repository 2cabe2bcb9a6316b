// Control flow: IF, WHILE, FOR, REPEAT, CONTINUE and SWITCH. Branches run
// their chosen part as a nested block and skip the others; loops keep a
// record in the loop table and move the scan position back to their start
// or on past their end.
#include "interp/interpreter.h"
#include "platform/arithmetic.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

const TokenSet kThenBranchStops{tok::kwElse, tok::kwEndif};
const TokenSet kElseBranchStops{tok::kwEndif};
const TokenSet kCaseStops{tok::kwEndcase};

}  // namespace

// Reads tokens forward to the first stop token of the construct's own
// level. Nested IF ... ENDIF and SWITCH ... ENDSWITCH constructs are passed
// over whole; openers and closers of the construct's own kind nest too.
void Interpreter::skipTo(const TokenSet& stopSet, int opener, int closer) {
  if (stopSet.contains(scanner_.token) || scanner_.token == tok::end || scanner_.token == tok::error) return;
  int depth = 0;
  int nested = 0;
  for (;;) {
    nextToken();
    if (scanner_.token == tok::end || scanner_.token == tok::error) return;
    if (scanner_.token == tok::kwIf || scanner_.token == tok::kwSwitch) {
      ++nested;
      continue;
    }
    if (nested > 0) {
      if (scanner_.token == tok::kwEndif || scanner_.token == tok::kwEndswitch) --nested;
      continue;
    }
    if (scanner_.token == opener) {
      ++depth;
    } else if (scanner_.token == closer && depth > 0) {
      --depth;
    } else if (depth == 0 && stopSet.contains(scanner_.token)) {
      return;
    }
  }
}

void Interpreter::ifStatement() {
  const bool condition = booleanExpression();
  acceptKeyword(tok::kwThen);
  acceptKeyword(tok::kwBegin);
  runIfBranches(condition);
}

// The branch of an IF chosen by `condition` runs, the other is passed
// over; the scanner stands after THEN.
void Interpreter::runIfBranches(bool condition) {
  if (condition) {
    runBlock(kThenBranchStops);
    if (flow != Flow::normal) return;
    if (scanner_.token == tok::kwElse) skipTo(kElseBranchStops, tok::kwIf, tok::kwEndif);
    return;
  }
  skipTo(kThenBranchStops, tok::kwIf, tok::kwEndif);
  if (scanner_.token == tok::kwElse) {
    runBlock(kElseBranchStops);
  } else if (scanner_.token == tok::end) {
    raise(ScriptError::endIfExpected);
  }
}

// The innermost loop of the running routine into the loop table's current
// buffer; false when the routine has no open loop.
bool Interpreter::findInnermostLoop() { return loops_.findInnermost(loopBase()); }

void Interpreter::signalLoopJump(int level) {
  flow = Flow::loopJump;
  flowLoopLevel = level;
}

// Opens a loop of the kind that starts at the scan position, one level
// deeper.
void Interpreter::openLoop(int kind) {
  const int level = loops_.open();
  LoopRecord& loop = loops_.table().current();
  loop = LoopRecord{};
  loop.level = static_cast<std::int16_t>(level);
  loop.kind = static_cast<std::int16_t>(kind);
  loop.startLine = static_cast<std::uint16_t>(scanner_.lineNumber);
  loop.startPosition = static_cast<std::int16_t>(scanner_.linePos);
  loops_.table().put();
}

// The innermost loop, met at its closing statement (raises `error` unless
// it is of `kind`); its end is recorded the first time.
LoopRecord Interpreter::reachLoopEnd(int kind, ScriptError unbalanced) {
  if (!findInnermostLoop() || loops_.table().current().kind != kind) raise(unbalanced);
  LoopRecord loop = loops_.table().current();
  if (loop.endLine == 0) {
    loop.endLine = static_cast<std::uint16_t>(scanner_.lineNumber);
    loop.endPosition = static_cast<std::int16_t>(scanner_.linePos);
    loops_.table().current() = loop;
    loops_.table().put();
  }
  return loop;
}

// Goes on past the end of a loop whose test failed: to its recorded end,
// or forward to its closer (raises `error` when there is none), and drops
// the loop.
void Interpreter::exitLoop(const LoopRecord& loop, int level, int opener, int closer, ScriptError missingCloser) {
  if (loop.endLine != 0) {
    jumpTo(loop.endLine, loop.endPosition);
  } else {
    skipTo(TokenSet{closer}, opener, closer);
    if (scanner_.token != closer) raise(missingCloser);
  }
  loops_.leave(level);
}

void Interpreter::whileStatement() {
  openLoop(tok::kwWhile);
  whileTest();
}

void Interpreter::whileTest() {
  const bool condition = booleanExpression();
  const int level = loops_.depth();
  if (!condition) {
    loops_.table().findByNumber(static_cast<std::int16_t>(level));
    const LoopRecord loop = loops_.table().current();
    exitLoop(loop, level, tok::kwWhile, tok::kwWend, ScriptError::endWhileExpected);
  }
  signalLoopJump(level);
}

void Interpreter::wendStatement() {
  const LoopRecord loop = reachLoopEnd(tok::kwWhile, ScriptError::lastLoopNotWhile);
  if (cachesOn && compiledLoopPassed()) return;
  jumpTo(loop.startLine, loop.startPosition);
  whileTest();
}

void Interpreter::forStatement() {
  const VarRecord variable = expectVariable();
  if (!isNumericKind(variable.value.type())) raise(ScriptError::numericVariableExpected);
  expect(tok::assign, ":=");
  LoopRecord loop{};
  loop.level = static_cast<std::int16_t>(loops_.open());
  loop.kind = tok::kwFor;
  loop.varLevel = variable.level;
  loop.varName = variable.name;
  const double start = numericExpression();
  variable.value.storeNumber(start);
  nextToken();
  if (scanner_.token == tok::kwTo) {
    loop.step = 1.0;
  } else if (scanner_.token == tok::kwDownto) {
    loop.step = -1.0;
  } else {
    raise(ScriptError::toOrDowntoExpected);
  }
  loop.limit = numericExpression();
  if (peekToken() == tok::kwStep) {
    nextToken();
    loop.step = numericExpression();
  }
  loop.startLine = static_cast<std::uint16_t>(scanner_.lineNumber);
  loop.startPosition = static_cast<std::int16_t>(scanner_.linePos);
  loops_.table().current() = loop;
  loops_.table().put();
  forTest();
}

void Interpreter::forTest() {
  const int level = loops_.depth();
  loops_.table().findByNumber(static_cast<std::int16_t>(level));
  const LoopRecord loop = loops_.table().current();
  double value = 0.0;
  if (varTable->findByKey(loop.varLevel, loop.varName.view())) {
    const VarRecord& variable = varTable->current();
    value = variable.value.number();
  }
  const bool goOn = loop.step > 0.0 ? value <= loop.limit : value >= loop.limit;
  if (!goOn) exitLoop(loop, level, tok::kwFor, tok::kwEndfor, ScriptError::endForExpected);
  signalLoopJump(level);
}

void Interpreter::advanceForVariable(const LoopRecord& loop) {
  if (!varTable->findByKey(loop.varLevel, loop.varName.view())) return;
  const VarRecord& variable = varTable->current();
  const double value = addReals(variable.value.number(), loop.step);
  variable.value.storeNumber(value);
}

void Interpreter::endForStatement() {
  const LoopRecord loop = reachLoopEnd(tok::kwFor, ScriptError::lastLoopNotFor);
  if (cachesOn && compiledLoopPassed()) return;
  advanceForVariable(loop);
  jumpTo(loop.startLine, loop.startPosition);
  forTest();
}

void Interpreter::repeatStatement() { openLoop(tok::kwRepeat); }

void Interpreter::untilStatement() {
  if (!findInnermostLoop() || loops_.table().current().kind != tok::kwRepeat) raise(ScriptError::lastLoopNotRepeat);
  const LoopRecord loop = loops_.table().current();
  if (cachesOn && compiledLoopPassed()) return;
  const bool condition = booleanExpression();
  if (condition) {
    loops_.leave(loop.level);
  } else {
    jumpTo(loop.startLine, loop.startPosition);
  }
  signalLoopJump(loop.level);
}

void Interpreter::continueStatement() {
  if (!findInnermostLoop()) raise(ScriptError::unknownLoopContinued);
  const LoopRecord loop = loops_.table().current();
  switch (loop.kind) {
    case tok::kwWhile:
      jumpTo(loop.startLine, loop.startPosition);
      whileTest();
      break;
    case tok::kwFor:
      advanceForVariable(loop);
      jumpTo(loop.startLine, loop.startPosition);
      forTest();
      break;
    default:
      skipTo(TokenSet{tok::kwUntil}, tok::kwRepeat, tok::kwUntil);
      if (scanner_.token == tok::kwUntil) untilStatement();
      break;
  }
}

void Interpreter::switchStatement() {
  bool numeric = false;
  double numberSelector = 0.0;
  std::string textSelector;
  if (startsNumeric()) {
    numeric = true;
    numberSelector = numericExpression();
  } else if (startsString()) {
    textSelector = stringExpression();
  } else {
    raise(ScriptError::stringOrNumericExpected);
  }
  if (peekToken() == tok::kwOf) nextToken();
  bool matched = false;
  while (!matched && peekToken() != tok::kwEndcase) {
    if (peekToken() == tok::kwElse) {
      nextToken();
      matched = true;
      checkNesting();
      runBlock(kCaseStops);
      if (flow != Flow::normal) return;
      continue;
    }
    expect(tok::kwCase, "CASE");
    const bool equal = numeric ? numericExpression() == numberSelector : stringExpression() == textSelector;
    expect(tok::colon, ":");
    if (equal) {
      matched = true;
      runBlock(kCaseStops);
      if (flow != Flow::normal) return;
    } else {
      skipTo(kCaseStops, tok::kwCase, tok::kwEndcase);
    }
  }
  if (peekToken() == tok::kwEndswitch) {
    nextToken();
  } else {
    skipTo(TokenSet{tok::kwEndswitch}, tok::kwSwitch, tok::kwEndswitch);
  }
}

}  // namespace kvn
