// Assignments to numeric, BOOLEAN, STRING and PCHAR variables run again without
// reading and looking up their target: the statement's first reading is
// the token path, after which its target is resolved from the scans the
// token cache remembers and kept while the variable and routine tables and
// the call depth stay as they were.
#include "interp/interpreter.h"
#include "tables/cache_switch.h"

namespace kvn {
namespace {

// An assignment whose target keeps moving (a routine's local, made anew by
// each call) is given up after this many rememberings.
constexpr int kMaxRememberings = 8;

bool keptTargetType(ValueType type) {
  return isNumericKind(type) || type == ValueType::boolean || type == ValueType::string || type == ValueType::pchar;
}

}  // namespace

bool Interpreter::runRememberedAssignment() {
  const RememberedAssignment* assignment = assignments_.find(scanner_.lineNumber, scanner_.linePos);
  if (assignment == nullptr || assignment->state != RememberedAssignment::State::ready || errorFlag ||
      assignment->variableGeneration != visibleVariableGeneration() ||
      assignment->routineGeneration != routineGeneration_ || assignment->callDepth != callDepth) {
    return false;
  }
  // The state reading V leaves behind, for the statement hook.
  scanner_.restore(assignment->nameRead);
  statementStarting();
  // And reading `:=`.
  scanner_.token = tok::assign;
  scanner_.moveTo(assignment->value);
  storeRemembered(*assignment);
  if (semicolonFollows()) nextToken();
  return true;
}

// Stores the value as storeByAssignment does; a number and a PCHAR append
// by the shortest way.
void Interpreter::storeRemembered(const RememberedAssignment& assignment) {
  const StoredValue& target = assignment.target;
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
  RememberedAssignment* assignment = assignments_.entry(line, position);
  if (assignment == nullptr || errorFlag || assignment->state == RememberedAssignment::State::refused) return;
  if (++assignment->rememberings > kMaxRememberings) {
    assignment->state = RememberedAssignment::State::refused;
    return;
  }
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
  bool found = varTable->findByKey(static_cast<std::int16_t>(callDepth), name->text);
  if (!found) {
    nameToken = tok::globalVariable;
    found = varTable->findByKey(-1, name->text);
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
  if (target.value.type() == ValueType::pchar) rememberAppend(*assignment, name->text);
}

}  // namespace kvn
