// Declaration blocks (GLOBAL, LOCAL, VAR ... ENDVAR) and the assignment
// statement.
#include "interp/interpreter.h"
#include "interp/type_keywords.h"
#include "tables/stored_value.h"

namespace kvn {

const VarRecord& Interpreter::expectVariable() {
  nextToken();
  if (!isVariableToken(scanner_.token)) raise(ScriptError::variableExpected);
  return varTable->current();
}

// Evaluates an expression of the type's kind and stores it as an
// assignment does (TEXT: nothing is read).
void Interpreter::storeByAssignment(const StoredValue& target) {
  switch (target.type()) {
    case ValueType::pointer:
      target.pointer() = pointerOperand();
      return;
    case ValueType::string:
      storeStringBytes(target.stringBytes(), stringExpression());
      return;
    case ValueType::pchar: {
      std::string text = stringExpression();
      PcharStorage& pchar = target.pchar();
      pchar.text = std::move(text);
      pchar.present = true;
      return;
    }
    case ValueType::character: {
      const std::string text = stringExpression();
      if (text.size() != 1) raise(ScriptError::charExpressionExpected);
      target.byte() = static_cast<std::uint8_t>(text[0]);
      return;
    }
    case ValueType::boolean:
      target.byte() = booleanExpression() ? 1 : 0;
      return;
    case ValueType::text:
    case ValueType::none:
      return;
    default:
      target.storeNumber(numericExpression());
      return;
  }
}

void Interpreter::declareVariables(int level) {
  while (peekToken() != tok::kwEndvar) {
    nextToken();
    if (!isVariableToken(scanner_.token) && scanner_.token != tok::unknownIdentifier) {
      raise(ScriptError::endVarExpected);
    }
    const std::string name = scanner_.tokenText;
    if (varTable->findByKey(static_cast<std::int16_t>(level), name)) raise(ScriptError::duplicateSymbol, name);
    expect(tok::colon, ":");
    // ARRAY is a keyword but no type: it is skipped on purpose, left to be
    // read as the next declaration's name, which a keyword cannot be, so
    // `x : ARRAY` ends the block with the error for a bad name.
    if (peekToken() == tok::kwArray) continue;
    nextToken();
    const ValueType type = typeOfKeyword(scanner_.token);
    if (type == ValueType::none) raise(ScriptError::unknownType);
    OwnedValue storage(StoredValue::allocate(type, openFiles));
    if (peekToken() == tok::equal) {
      nextToken();
      if (type == ValueType::text) {
        storage.get().textFile().assign(stringExpression());
      } else {
        storeByAssignment(storage.get());
      }
    }
    VarRecord& record = varTable->current();
    record = VarRecord{};
    record.level = static_cast<std::int16_t>(level);
    record.name.assign(name);
    record.value = storage.get();
    makeRoomForVariables(1);
    varTable->put();  // a full table ends the run here: the storage is still the guard's
    localsChanged(level);
    storage.handOver();
    if (level != -1 && calls_.frame() != nullptr) calls_.frame()->localNames.putByName(name);
    if (peekToken() == tok::semicolon) nextToken();
  }
  nextToken();
}

void Interpreter::assignVariable() {
  const VarRecord target = varTable->current();
  if (target.isConstant != 0) raise(ScriptError::constantAssigned);
  expect(tok::assign, ":=");
  if (!appendInPlace(target.name.view(), target.value)) storeByAssignment(target.value);
  if (semicolonFollows()) nextToken();
}

}  // namespace kvn
