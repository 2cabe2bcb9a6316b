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
  return appendedLiterals(target, scanner_.lineNumber, scanner_.linePos, nullptr) != nullptr;
}

// The scan of the last literal of `V + literal {+ literal}` starting at
// (line, position), each literal's scan into `literals` when given; null
// when the expression there is not of that form.
const ScannedToken* Interpreter::appendedLiterals(std::string_view target, std::int32_t line, int position,
                                                  std::vector<const ScannedToken*>* literals) const {
  const ScannedToken* scan = scanner_.tokenCache.find(line, position);
  if (scan == nullptr || !scan->isWord || scan->code != tok::unknownIdentifier || scan->text != target) return nullptr;
  const ScannedToken* lastLiteral = nullptr;
  for (;;) {
    const ScannedToken* operatorScan = scanner_.tokenCache.find(scan->endLine, scan->endPos);
    if (operatorScan == nullptr) return nullptr;
    if (operatorScan->code != tok::plus) return lastLiteral;
    scan = scanner_.tokenCache.find(operatorScan->endLine, operatorScan->endPos);
    if (scan == nullptr || scan->code != tok::stringLiteral) return nullptr;
    if (literals != nullptr) literals->push_back(scan);
    lastLiteral = scan;
  }
}

bool Interpreter::appendInPlace(std::string_view name, const StoredValue& target) {
  if (!cachesOn || target.type() != ValueType::pchar || !appendsToItself(name)) return false;
  nextToken();  // V itself, looked up as the plain path does
  PcharStorage& pchar = target.pchar();
  if (varTable->current().value.address() != target.address()) raise(ScriptError::stringVariableExpected);  // cannot happen: the same name at the same level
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
