// Assignments to numeric, BOOLEAN, STRING and PCHAR variables run again without
// reading and looking up their target: the statement's first reading is
// the token path, after which its target is resolved from the scans the
// token cache remembers and kept while the variable and routine tables and
// the call depth stay as they were.
#include "interp/interpreter.h"
#include "tables/cache_switch.h"

namespace kvn {
namespace {

bool keptTargetType(ValueType type) {
  return isNumericKind(type) || type == ValueType::boolean || type == ValueType::string || type == ValueType::pchar;
}

}  // namespace

bool Interpreter::runRememberedAssignment() {
  RememberedAssignment* assignment = assignments_.find(scanner_.lineNumber, scanner_.linePos);
  if (assignment == nullptr || !assignmentHolds(*assignment)) return false;
  statementStarting();
  if (assignment->numericValue != nullptr && storeCompiledNumber(*assignment)) return true;
  if (assignment->stringValue != nullptr && storeCompiledString(*assignment)) return true;
  // The state reading V and `:=` leaves behind.
  scanner_.restore(assignment->nameRead);
  scanner_.token = tok::assign;
  scanner_.moveTo(assignment->value);
  storeRemembered(*assignment);
  if (semicolonFollows()) nextToken();
  return true;
}

// The whole statement for a numeric V whose expression has a compiled
// form to trust and no calls: the value worked out, the scanner moved to
// where reading the expression leaves it (where storing raises its error,
// if any), and past a `;` after it as reading it would. False, nothing
// changed, where the form cannot stand in (or a step would fault).
bool Interpreter::storeCompiledNumber(RememberedAssignment& assignment) {
  if (!compiledNumberReady(assignment)) return false;
  double value = 0.0;
  if (!evaluateSteps(assignment.numericValue->steps, levelShapes_.storageAt(callDepth), textStack_, callArea,
                     value)) {
    return false;
  }
  scanner_.restore(assignment.numericValue->end);
  assignment.target.storeNumber(value);
  if (assignment.semicolonFollows) passRememberedSemicolon(assignment);
  return true;
}

// The whole statement for a STRING V whose expression has a compiled form
// to trust, as for a number: the text is cut to the STRING's length as it
// is stored, which cannot fault.
bool Interpreter::storeCompiledString(RememberedAssignment& assignment) {
  const CompiledExpression& compiled = *assignment.stringValue;
  if (!compiledValueReady(assignment, compiled)) return false;
  double unused = 0.0;
  if (!evaluateSteps(compiled.steps, levelShapes_.storageAt(callDepth), textStack_, callArea, unused)) return false;
  scanner_.restore(compiled.end);
  storeStringBytes(assignment.target.stringBytes(), textStack_.value());
  if (assignment.semicolonFollows) passRememberedSemicolon(assignment);
  return true;
}

bool Interpreter::compiledNumberReady(RememberedAssignment& assignment) {
  return compiledValueReady(assignment, *assignment.numericValue);
}

// Whether the assignment's compiled form may be trusted, makes no calls,
// and what follows its end is known.
bool Interpreter::compiledValueReady(RememberedAssignment& assignment, const CompiledExpression& compiled) {
  if (!compiledUsable(compiled) || !compiled.calls.empty()) return false;
  const ScanPosition& end = compiled.end.position;
  return samePlace(end, assignment.followLearntFor) || learnWhatFollows(assignment, end);
}

// The scanner as reading the numeric assignment's expression, and the `;`
// after it if there is one, leaves it (after compiledNumberReady).
void Interpreter::leaveScannerAfter(const RememberedAssignment& assignment) {
  scanner_.restore(assignment.numericValue->end);
  if (assignment.semicolonFollows) passRememberedSemicolon(assignment);
}

// What nextToken leaves after reading the remembered `;` after the
// assignment's expression.
void Interpreter::passRememberedSemicolon(const RememberedAssignment& assignment) {
  scanner_.peeked.valid = false;
  scanner_.lastFound = FoundRecord::none;
  scanner_.scannedNumber = LiteralNumber{};
  scanner_.literal = LiteralNumber{};
  scanner_.moveTo(assignment.afterSemicolon);
  scanner_.token = tok::semicolon;
}

// Whether a `;` follows the expression that ends at `end`, as
// semicolonFollows tells it from a remembered scan there (a word is none);
// false where no scan is remembered yet.
bool Interpreter::learnWhatFollows(RememberedAssignment& assignment, const ScanPosition& end) {
  const ScannedToken* next = scanner_.tokenCache.find(end.lineNumber, end.linePos);
  if (next == nullptr) return false;
  assignment.followLearntFor = end;
  assignment.semicolonFollows = !next->isWord && next->code == tok::semicolon;
  if (assignment.semicolonFollows) {
    assignment.afterSemicolon = {next->endLine, next->endPos, lineText(next->endLine)};
  }
  return true;
}

// Stores the value as storeByAssignment does; a number and a PCHAR append
// by the shortest way. The target is taken before the expression runs: a
// call in it may run this same statement in a deeper call, which points
// the remembered target at that call's local, gone by the time the value
// is stored.
void Interpreter::storeRemembered(const RememberedAssignment& assignment) {
  const StoredValue target = assignment.target;
  if (isNumericKind(target.type())) {
    double value = 0.0;
    target.storeNumber(runCompiled(ExpressionKind::numeric, value) ? value : readNumericExpression());
    return;
  }
  if (target.type() == ValueType::pchar && runRememberedAppend(assignment)) return;
  storeByAssignment(target);
}

// After the statement that started at (line, position) with a variable ran
// by the token path: remembers it when it is `V := ...` with V of a kept
// type and not constant.
void Interpreter::rememberAssignment(std::int32_t line, int position) {
  if (!readBefore(line, position)) return;
  RememberedAssignment* assignment = assignments_.entry(line, position);
  // An assignment whose target keeps moving (a routine's local, made anew
  // by each call) is learnt again less and less often.
  if (assignment == nullptr || errorFlag || assignment->learning.waiting()) return;
  if (assignment->state != RememberedAssignment::State::unknown) assignment->learning.failed();
  assignment->state = RememberedAssignment::State::refused;
  const ScannedToken* name = scanner_.tokenCache.find(line, position);
  if (name == nullptr || !name->isWord || name->code != tok::unknownIdentifier) return;
  const ScannedToken* assign = scanner_.tokenCache.find(name->endLine, name->endPos);
  if (assign == nullptr || assign->code != tok::assign) return;
  // Looking V up again must not disturb the records the statement left.
  const PrcRecord keptRoutine = prcTable->current();
  const bool routine = mayNameRoutine(name->text) && prcTable->findByName(name->text);
  prcTable->current() = keptRoutine;
  if (routine) return;
  const VarRecord kept = varTable->current();
  int nameToken = tok::localVariable;
  bool found = variables().findByKey(static_cast<std::int16_t>(callDepth), name->text);
  if (!found) {
    nameToken = tok::globalVariable;
    found = variables().findByKey(-1, name->text);
  }
  const VarRecord target = varTable->current();
  varTable->current() = kept;
  if (!found || target.isConstant != 0 || !keptTargetType(target.value.type())) return;
  assignment->state = RememberedAssignment::State::ready;
  assignment->variableGeneration = visibleVariableGeneration();
  assignment->routineGeneration = routineGeneration_;
  assignment->callDepth = callDepth;
  ScannerMark& nameRead = assignment->nameRead;
  nameRead.position = {name->endLine, name->endPos, lineText(name->endLine)};
  nameRead.token = nameToken;
  nameRead.tokenText = name->text;
  nameRead.literal = LiteralNumber{};
  assignment->value = {assign->endLine, assign->endPos, lineText(assign->endLine)};
  assignment->target = target.value.reference();
  assignment->appended.clear();
  assignment->numericValue = nullptr;
  assignment->stringValue = nullptr;
  assignment->followLearntFor = ScanPosition{};
  if (isNumericKind(target.value.type())) {
    assignment->numericValue = expressionCache_.entry(ExpressionKind::numeric, assign->endLine, assign->endPos);
  } else if (target.value.type() == ValueType::string) {
    assignment->stringValue = expressionCache_.entry(ExpressionKind::text, assign->endLine, assign->endPos);
  }
  if (target.value.type() == ValueType::pchar) rememberAppend(*assignment, name->text);
}

}  // namespace kvn
