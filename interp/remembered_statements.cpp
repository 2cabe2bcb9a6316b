// IF, RETURN, ENDFOR and WEND statements run again from what their
// readings found. A statement whose expression has a compiled form (for
// IF without calls, followed by THEN; for RETURN, a function's number) is
// learnt after it ran from the scans the token cache remembers. From then
// on an IF's test is worked out from the compiled form and the scanner put
// where reading THEN (and BEGIN) leaves it, before the branches run as
// they always do; a RETURN's value is worked out and stored as the
// function's result, and the routine ends. Where a step would fault before
// anything was done, the statement is read its own way, which raises the
// error. A WEND, and an ENDFOR met while the innermost loop is a bound
// one, run as they always do with the scanner as reading their keyword
// leaves it.
#include "interp/interpreter.h"
#include "interp/number_steps.h"

namespace kvn {
namespace {


}  // namespace

bool Interpreter::runRememberedStatement(const RememberedStatement& statement) {
  if (!statement.ready || errorFlag) return false;
  switch (statement.keyword) {
    case tok::kwIf: return runRememberedIf(statement);
    case tok::kwReturn: return runRememberedReturn(statement);
    case tok::kwWend: return runRememberedWend(statement);
    default: return runRememberedEndFor(statement);
  }
}

// The WEND statement at the scan position, as wendStatement runs it.
bool Interpreter::runRememberedWend(const RememberedStatement& wend) {
  statementStarting();
  replayRememberedKeyword(wend.keywordRead);
  wendStatement();
  return true;
}

// What replaying the keyword whose reading left `read` leaves.
void Interpreter::replayRememberedKeyword(const ScannerMark& read) {
  scanner_.peeked.valid = false;
  scanner_.scannedNumber = LiteralNumber{};
  scanner_.restore(read);
  scanner_.lastFound = FoundRecord::keyword;
}

// The ENDFOR statement at the scan position, when the innermost loop is a
// bound one, as endForStatement runs it; false, nothing done, otherwise.
bool Interpreter::runRememberedEndFor(const RememberedStatement& endFor) {
  ForLoopBinding* bound = boundInnermostLoop();
  if (bound == nullptr) return false;
  statementStarting();
  replayRememberedKeyword(endFor.keywordRead);
  runBoundEndFor(*bound);
  return true;
}

// The IF statement at the scan position; false, nothing done, where its
// remembered test cannot stand in for reading it.
bool Interpreter::runRememberedIf(const RememberedStatement& test) {
  const CompiledExpression& condition = *test.expression;
  if (!compiledUsable(condition) || !condition.calls.empty() ||
      !samePlace(condition.end.position, test.expressionEnd)) {
    return false;
  }
  statementStarting();
  double value = 0.0;
  if (!evaluateStatementSteps(condition.steps, levelShapes_.storageAt(callDepth), textStack_, callArea, value)) {
    readRememberedKeyword();
    ifStatement();
    return true;
  }
  replayRememberedKeyword(test.afterThen);  // THEN, or BEGIN after it
  runIfBranches(value != 0.0);
  return true;
}

// The RETURN statement at the scan position, in a function whose result
// is a number; false, nothing done, where it must be read.
bool Interpreter::runRememberedReturn(const RememberedStatement& statement) {
  const CallFrame* frame = calls_.frame();
  CompiledExpression& value = *statement.expression;
  if (frame == nullptr || !isNumericKind(frame->resultType) || !compiledUsable(value) ||
      !samePlace(value.end.position, statement.expressionEnd)) {
    return false;
  }
  const ValueType resultType = frame->resultType;
  const ScanPosition start = scanner_.position();
  statementStarting();
  // What replaying RETURN leaves, but its text, which nothing reads before
  // the expression's reading replaces it (a call restores the scanner
  // whole, the value's end does after the last step).
  scanner_.peeked.valid = false;
  scanner_.scannedNumber = LiteralNumber{};
  scanner_.literal = LiteralNumber{};
  scanner_.lastFound = FoundRecord::keyword;
  scanner_.token = tok::kwReturn;
  scanner_.moveTo(statement.afterKeyword);
  double result = 0.0;
  const bool worked =
      value.calls.empty()
          ? evaluateStatementSteps(value.steps, levelShapes_.storageAt(callDepth), textStack_, callArea, result)
          : runCallingSteps(value, result) == CallingRun::done;
  if (!worked) {
    // Nothing was done: the statement its own way, which raises the error.
    scanner_.moveTo(start);
    readRememberedKeyword();
    returnStatement();
    return true;
  }
  scanner_.restore(value.end);
  numberResultStorage(resultType).storeNumber(result);
  endRoutine();
  return true;
}

// After the IF, RETURN, ENDFOR or WEND statement that started at (line,
// position) ran: learns it from the scans the token cache remembers and
// its expression's compiled form.
void Interpreter::rememberStatement(std::int32_t line, int position, int keyword) {
  if (!readBefore(line, position)) return;
  RememberedStatement* statement = keywordStatements_.entry(line, position);
  if (statement == nullptr || errorFlag || statement->learning.waiting()) return;
  if (learnStatement(line, position, keyword, *statement)) return;
  ++rememberedRevision_;
  statement->ready = false;
  statement->learning.failed();
}

bool Interpreter::learnStatement(std::int32_t line, int position, int keyword, RememberedStatement& statement) {
  const ScannedToken* keywordScan = scanner_.tokenCache.find(line, position);
  if (keywordScan == nullptr || !keywordScan->isWord || keywordScan->code != keyword) return false;
  if (keyword == tok::kwEndfor || keyword == tok::kwWend) return learnKeywordRead(*keywordScan, statement);
  const ExpressionKind kind = keyword == tok::kwIf ? ExpressionKind::boolean : ExpressionKind::numeric;
  CompiledExpression* expression = expressionCache_.find(kind, keywordScan->endLine, keywordScan->endPos);
  if (expression == nullptr || expression->state != CompiledExpression::State::compiled ||
      (keyword == tok::kwIf && !expression->calls.empty())) {
    return false;
  }
  if (statement.ready && statement.expression == expression &&
      samePlace(statement.expressionEnd, expression->end.position)) {
    return true;
  }
  if (keywordScan->endLine < 1 || keywordScan->endLine > lineCount) return false;
  ++rememberedRevision_;
  if (keyword == tok::kwIf && !learnThen(expression->end.position, statement.afterThen)) return false;
  statement.keyword = keyword;
  statement.expression = expression;
  statement.expressionEnd = expression->end.position;
  statement.afterKeyword = {keywordScan->endLine, keywordScan->endPos, lineText(keywordScan->endLine)};
  statement.ready = true;
  return true;
}

// A statement that is its keyword alone (ENDFOR, WEND) reads the same each
// time while the script is loaded.
bool Interpreter::learnKeywordRead(const ScannedToken& keywordScan, RememberedStatement& statement) {
  if (statement.ready) return true;
  if (keywordScan.endLine < 1 || keywordScan.endLine > lineCount) return false;
  ++rememberedRevision_;
  statement.keyword = keywordScan.code;
  markAfterKeyword(keywordScan, statement.keywordRead);
  statement.ready = true;
  return true;
}

// Into `mark`: the scanner as reading the keyword scanned as `scan` leaves
// it (its end a line of the script).
void Interpreter::markAfterKeyword(const ScannedToken& scan, ScannerMark& mark) const {
  mark.position = {scan.endLine, scan.endPos, lineText(scan.endLine)};
  mark.token = scan.code;
  mark.hasText = true;
  mark.tokenText = scan.text;
  mark.literal = LiteralNumber{};
}

// The scanner as reading THEN at `end` (and a BEGIN after it) leaves it,
// into `afterThen`; false where those scans are not known.
bool Interpreter::learnThen(const ScanPosition& end, ScannerMark& afterThen) {
  const ScannedToken* thenScan = scanner_.tokenCache.find(end.lineNumber, end.linePos);
  if (thenScan == nullptr || !thenScan->isWord || thenScan->code != tok::kwThen) return false;
  // What follows THEN must be known: acceptKeyword(BEGIN) peeks at it otherwise.
  const ScannedToken* next = scanner_.tokenCache.find(thenScan->endLine, thenScan->endPos);
  if (next == nullptr) return false;
  const ScannedToken& last = next->isWord && next->code == tok::kwBegin ? *next : *thenScan;
  if (last.endLine < 1 || last.endLine > lineCount) return false;
  markAfterKeyword(last, afterThen);
  return true;
}

}  // namespace kvn
