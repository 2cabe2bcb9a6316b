// Declaration blocks (GLOBAL, LOCAL, VAR ... ENDVAR) and the assignment
// statement.
#include "interp/interpreter.h"
#include "interp/type_keywords.h"
#include "lang/value_storage.h"

namespace kvn {
namespace {

// Storage released unless handed over to a variable record.
class StorageGuard {
 public:
  StorageGuard(ValueType type, void* storage) : type_(type), storage_(storage) {}
  ~StorageGuard() { releaseStorage(type_, storage_); }
  StorageGuard(const StorageGuard&) = delete;
  StorageGuard& operator=(const StorageGuard&) = delete;
  void* get() const { return storage_; }
  void* release() {
    void* s = storage_;
    storage_ = nullptr;
    return s;
  }

 private:
  ValueType type_;
  void* storage_;
};

}  // namespace

const VarRecord& Interpreter::expectVariable() {
  nextToken();
  if (!isVariableToken(scanner_.token)) raise(ScriptError::variableExpected);
  return varTable->current();
}

// Evaluates an expression of the type's kind and stores it as an
// assignment does (TEXT: nothing is read).
void Interpreter::storeByAssignment(ValueType type, void* storage) {
  switch (type) {
    case ValueType::pointer:
      *static_cast<std::uint32_t*>(storage) = pointerOperand();
      return;
    case ValueType::string:
      storeStringBytes(static_cast<std::uint8_t*>(storage), stringExpression());
      return;
    case ValueType::pchar: {
      std::string text = stringExpression();
      auto* pchar = static_cast<PcharStorage*>(storage);
      pchar->text = std::move(text);
      pchar->present = true;
      return;
    }
    case ValueType::character: {
      const std::string text = stringExpression();
      if (text.size() != 1) raise(ScriptError::charExpressionExpected);
      *static_cast<std::uint8_t*>(storage) = static_cast<std::uint8_t>(text[0]);
      return;
    }
    case ValueType::boolean:
      *static_cast<std::uint8_t*>(storage) = booleanExpression() ? 1 : 0;
      return;
    case ValueType::text:
    case ValueType::none:
      return;
    default:
      storeNumber(type, storage, numericExpression());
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
    StorageGuard storage(type, newStorage(type, openFiles));
    if (peekToken() == tok::equal) {
      nextToken();
      if (type == ValueType::text) {
        static_cast<TextFile*>(storage.get())->assign(stringExpression());
      } else {
        storeByAssignment(type, storage.get());
      }
    }
    VarRecord& record = varTable->current();
    record = VarRecord{};
    record.level = static_cast<std::int16_t>(level);
    record.name.assign(name);
    record.valueType = type;
    record.value = storage.get();
    record.ownsValue = true;
    varTable->put();  // a full table ends the run here: the storage is still the guard's
    storage.release();
    localsChanged(level);
    if (level != -1 && calls_.frame() != nullptr) calls_.frame()->localNames.putByName(name);
    if (peekToken() == tok::semicolon) nextToken();
  }
  nextToken();
}

void Interpreter::assignVariable() {
  const VarRecord target = varTable->current();
  if (target.isConstant != 0) raise(ScriptError::constantAssigned);
  expect(tok::assign, ":=");
  if (!appendInPlace(target)) storeByAssignment(target.valueType, target.value);
  if (semicolonFollows()) nextToken();
}

}  // namespace kvn
