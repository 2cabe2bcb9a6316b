// `V := V + "..." + "..."` for a PCHAR variable V, run in place: the texts
// are added to V's own text (which grows by doubling) instead of copying
// V's text into a new one each time, so that a loop building a text stays
// linear. Taken only where nothing in the expression can see V's old
// value: its operands after V are string literals alone, known from the
// scans remembered for these positions. Anything else takes the plain
// path, and so does a statement run for the first time.
#include "interp/interpreter.h"
#include "tables/cache_switch.h"

namespace kvn {

// Whether the expression at the scan position is `V + literal {+ literal}`
// with V the variable named `target`, by the scans remembered for it.
bool Interpreter::appendsToItself(std::string_view target) const {
  const ScannedToken* scan = scanner_.tokenCache.find(scanner_.lineNumber, scanner_.linePos);
  if (scan == nullptr || !scan->isWord || scan->code != tok::unknownIdentifier || scan->text != target) return false;
  bool literalSeen = false;
  for (;;) {
    const ScannedToken* operatorScan = scanner_.tokenCache.find(scan->endLine, scan->endPos);
    if (operatorScan == nullptr) return false;
    if (operatorScan->code != tok::plus) return literalSeen;
    scan = scanner_.tokenCache.find(operatorScan->endLine, operatorScan->endPos);
    if (scan == nullptr || scan->code != tok::stringLiteral) return false;
    literalSeen = true;
  }
}

bool Interpreter::appendInPlace(const VarRecord& target) {
  if (!cachesOn || target.value.type() != ValueType::pchar || !appendsToItself(target.name.view())) return false;
  nextToken();  // V itself, looked up as the plain path does
  PcharStorage& pchar = target.value.pchar();
  if (varTable->current().value.address() != target.value.address()) raise(ScriptError::stringVariableExpected);  // cannot happen: the same name at the same level
  if (!pchar.present) pchar.text.clear();
  while (peekToken() == tok::plus) {
    nextToken();
    nextToken();
    pchar.text += scanner_.tokenText;
  }
  pchar.present = true;
  return true;
}

}  // namespace kvn
