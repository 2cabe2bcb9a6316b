// IF statements run again from what their readings found: a statement
// whose condition has a compiled form without calls, followed by THEN, is
// learnt after it ran from the scans the token cache remembers; from then
// on its test is worked out from the compiled form and the scanner is put
// where reading THEN (and BEGIN) leaves it, before the branches run as
// they always do.
#include "interp/interpreter.h"
#include "tables/cache_switch.h"

namespace kvn {
namespace {

// An IF whose test cannot be learnt (its condition calls a routine, say)
// is not tried again after this many readings.
constexpr int kMaxFailedLearnings = 8;

}  // namespace

// The IF statement at the scan position, whose remembered test is `test`;
// false, nothing done, where the test cannot stand in for reading it.
bool Interpreter::runRememberedIf(const RememberedIf& test) {
  if (!test.ready || errorFlag) return false;
  const CompiledExpression& condition = *test.condition;
  if (!compiledUsable(condition) || !condition.calls.empty() ||
      !samePlace(condition.end.position, test.conditionEnd)) {
    return false;
  }
  statementStarting();
  double value = 0.0;
  if (!evaluateSteps(condition.steps, levelShapes_.storageAt(callDepth), textStack_, callArea, value)) {
    // A step would fault: the statement its own way, which raises the error.
    readRememberedKeyword();
    ifStatement();
    return true;
  }
  // What replaying THEN (and BEGIN) leaves.
  scanner_.peeked.valid = false;
  scanner_.scannedNumber = LiteralNumber{};
  scanner_.restore(test.afterThen);
  scanner_.lastFound = FoundRecord::keyword;
  runIfBranches(value != 0.0);
  return true;
}

// After the IF statement that started at (line, position) ran: learns its
// test from the scans of IF, of the end of the condition (THEN) and of the
// token after THEN, and from the condition's compiled form.
void Interpreter::rememberIf(std::int32_t line, int position) {
  RememberedIf* test = ifTests_.entry(line, position);
  if (test == nullptr || errorFlag || test->failedLearnings >= kMaxFailedLearnings) return;
  if (learnIf(line, position, *test)) return;
  test->ready = false;
  ++test->failedLearnings;
}

bool Interpreter::learnIf(std::int32_t line, int position, RememberedIf& test) {
  const ScannedToken* ifScan = scanner_.tokenCache.find(line, position);
  if (ifScan == nullptr || !ifScan->isWord || ifScan->code != tok::kwIf) return false;
  CompiledExpression* condition = expressionCache_.find(ExpressionKind::boolean, ifScan->endLine, ifScan->endPos);
  if (condition == nullptr || condition->state != CompiledExpression::State::compiled || !condition->calls.empty()) {
    return false;
  }
  if (test.ready && test.condition == condition && samePlace(test.conditionEnd, condition->end.position)) return true;
  const ScanPosition& end = condition->end.position;
  const ScannedToken* thenScan = scanner_.tokenCache.find(end.lineNumber, end.linePos);
  if (thenScan == nullptr || !thenScan->isWord || thenScan->code != tok::kwThen) return false;
  // What follows THEN must be known: acceptKeyword(BEGIN) peeks at it otherwise.
  const ScannedToken* next = scanner_.tokenCache.find(thenScan->endLine, thenScan->endPos);
  if (next == nullptr) return false;
  const ScannedToken& last = next->isWord && next->code == tok::kwBegin ? *next : *thenScan;
  if (last.endLine < 1 || last.endLine > lineCount) return false;
  ScannerMark& afterThen = test.afterThen;
  afterThen.position = {last.endLine, last.endPos, lineText(last.endLine)};
  afterThen.token = last.code;
  afterThen.hasText = true;
  afterThen.tokenText = last.text;
  afterThen.literal = LiteralNumber{};
  test.condition = condition;
  test.conditionEnd = end;
  test.ready = true;
  return true;
}

}  // namespace kvn
