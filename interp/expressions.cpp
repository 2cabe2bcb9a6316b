// The four expression evaluators: recursive descent over the token stream,
// computing values while reading. Every numeric result is a 6-byte real.
#include "interp/expression_starts.h"
#include "interp/interpreter.h"
#include "interp/relations.h"
#include "lang/number_text.h"
#include "platform/arithmetic.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"
#include "tables/value_storage.h"

namespace kvn {
// The token is consumed even when it is the wrong one, so a caller that only wants to look must
// use peekToken instead. A return always means a match, since a mismatch raises.
bool Interpreter::expect(int code, std::string_view text) {
  nextToken();
  if (scanner_.token != code) raise(ScriptError::tokenExpected, text);
  return true;
}

// A paramCount of -1 marks a routine whose header has not been parsed yet. Its resultType must not
// be read before this has run, and the record concerned is the one current in prcTable.
void Interpreter::ensureHeader() {
  if (prcTable->current().paramCount == -1) parseHeader();
}

namespace {

// The type of what the peeked variable or routine holds or gives: the
// records its lookup left current.
ValueType namedStartType(Interpreter& interpreter, int code) {
  // Valid only straight after the peek that returned `code`, because another lookup can make a
  // different record current. Codes other than routineName are taken as variables, so callers
  // first check that the start is a named one.
  if (code != tok::routineName) return interpreter.varTable->current().value.type();
  if (interpreter.prcTable->current().paramCount == -1) interpreter.parseHeader();
  return interpreter.prcTable->current().resultType;
}

}  // namespace

// Consumes nothing, though peeking at a routine may parse its header to learn the result type. The
// type is looked up only for named starts, as a literal or sign leaves no record to ask.
bool Interpreter::startsNumeric() {
  const int code = peekToken();
  const ExpressionStart start = expressionStart(code);
  return start == ExpressionStart::number ||
         (start == ExpressionStart::named && isNumericKind(namedStartType(*this, code)));
}

bool Interpreter::startsString() {
  const int code = peekToken();
  const ExpressionStart start = expressionStart(code);
  return start == ExpressionStart::text ||
         (start == ExpressionStart::named && isStringKind(namedStartType(*this, code)));
}

bool Interpreter::startsPointer() {
  const int code = peekToken();
  const ExpressionStart start = expressionStart(code);
  return start == ExpressionStart::pointer ||
         (start == ExpressionStart::named && namedStartType(*this, code) == ValueType::pointer);
}

bool Interpreter::startsExpression() { return beginsExpression(peekToken()); }

// ---- numeric expressions ----

double Interpreter::numericExpression() { return numericSum(); }

// Folds from the left while reading: 10 - 3 - 2 gives 7, then 5. The first token that is neither
// plus nor minus stays unread for the caller.
double Interpreter::numericSum() {
  double value = numericTerm();
  for (;;) {
    const int next = peekToken();
    if (next == tok::plus) {
      nextToken();
      value = addReals(value, numericTerm());
    } else if (next == tok::minus) {
      nextToken();
      value = subtractReals(value, numericTerm());
    } else {
      return value;
    }
  }
}

// The three operators share one level and group from the left, so 12 / 3 * 2 is 4 * 2 = 8.
double Interpreter::numericTerm() {
  double value = numericPower();
  for (;;) {
    const int next = peekToken();
    if (next == tok::star) {
      nextToken();
      value = multiplyReals(value, numericPower());
    } else if (next == tok::slash) {
      nextToken();
      value = divideReals(value, numericPower());
    } else if (next == tok::percent) {
      nextToken();
      value = remainderOf(value, numericPower());
    } else {
      return value;
    }
  }
}

// Takes at most one POWER; a second one in a row is left unread for the caller. Signs bind tighter
// than POWER, so -2 POWER 2 hands powerOf the base -2, and the exponent may carry its own sign.
double Interpreter::numericPower() {
  const double base = numericSigned();
  if (peekToken() != tok::kwPower) return base;
  nextToken();
  return powerOf(base, numericSigned());
}

// Reads a single optional sign. In --3 the second minus reaches numericPrimary, which raises
// numericExpressionExpected. Since operands of every operator pass through here, 2 * -3 needs no
// parentheses.
double Interpreter::numericSigned() {
  const int next = peekToken();
  if (next == tok::plus) {
    nextToken();
    return numericFactor();
  }
  if (next == tok::minus) {
    nextToken();
    return negateReal(numericFactor());
  }
  return numericFactor();
}

double Interpreter::numericFactor() {
  if (peekToken() != tok::openParen) return numericPrimary();
  nextToken();
  // Each parenthesis re-enters the whole descent from numericSum, so the nesting is checked before
  // recursing.
  checkNesting();
  const double value = numericSum();
  nextToken();
  if (scanner_.token != tok::closeParen) raise(ScriptError::closeParenExpected);
  return value;
}

double Interpreter::numberLiteral(std::string_view text) {
  double value = 0.0;
  std::size_t badPosition = 0;
  if (!parseNumberText(text, false, value, badPosition)) raise(ScriptError::numericExpressionExpected);
  return value;
}

// The value of the number literal just read: converted once, when its text
// was first scanned, where it could be.
double Interpreter::currentNumberLiteral() {
  if (scanner_.literal.valid) return scanner_.literal.value;
  return numberLiteral(scanner_.tokenText);
}

double Interpreter::numericPrimary() {
  nextToken();
  switch (scanner_.token) {
    case tok::integerLiteral:
    case tok::realLiteral:
      return currentNumberLiteral();
    case tok::localVariable:
    case tok::globalVariable: {
      const VarRecord& variable = varTable->current();
      if (!isNumericKind(variable.value.type())) raise(ScriptError::numericVariableExpected);
      return variable.value.number();
    }
    case tok::routineName: {
      ensureHeader();
      // The result type is checked before the call, so a routine of the wrong type raises without
      // having run.
      if (!isNumericKind(prcTable->current().resultType)) raise(ScriptError::numericFunctionExpected);
      invokeRoutine();
      // The type is read again from the current record, so invokeRoutine has to leave the called
      // routine current in prcTable.
      return functionResult(prcTable->current().resultType);
    }
    default:
      raise(ScriptError::numericExpressionExpected);
  }
}

// ---- string expressions ----

std::string Interpreter::stringExpression() { return stringConcatenation(); }

std::string Interpreter::stringConcatenation() {
  std::string value = stringOperand();
  while (peekToken() == tok::plus) {
    nextToken();
    value += stringOperand();
  }
  return value;
}

std::string Interpreter::stringOperand() {
  nextToken();
  switch (scanner_.token) {
    case tok::stringLiteral:
      return scanner_.tokenText;
    case tok::localVariable:
    case tok::globalVariable: {
      const VarRecord& variable = varTable->current();
      switch (variable.value.type()) {
        case ValueType::string: {
          // Taken before the peek and the index, since the index is a full numeric expression that
          // can look up other variables and make them current.
          const auto* storage = variable.value.stringBytes();
          if (peekToken() != tok::openBracket) return std::string(stringBytesView(storage));
          nextToken();
          const double index = numericExpression();
          expect(tok::closeBracket, "]");
          const std::int32_t position = truncToLong(index);
          // The index is cut to a whole number first, so 2.9 selects byte 2. Both 0 and
          // limits::stringLength are accepted, and the bound is that limit, not the length of the
          // text now held.
          if (position < 0 || position > static_cast<std::int32_t>(limits::stringLength)) runtimeError(runtime_codes::rangeCheck);
          return std::string(1, static_cast<char>(storage[position]));
        }
        case ValueType::pchar: {
          const PcharStorage& pchar = variable.value.pchar();
          // A pchar that is not present reads as empty text, not as an error.
          return pchar.present ? pchar.text : std::string();
        }
        case ValueType::character:
          return std::string(1, static_cast<char>(variable.value.byte()));
        default:
          raise(ScriptError::stringVariableExpected);
      }
    }
    case tok::routineName: {
      ensureHeader();
      if (!isStringKind(prcTable->current().resultType)) raise(ScriptError::stringFunctionExpected);
      invokeRoutine();
      switch (prcTable->current().resultType) {
        case ValueType::string:
          return callArea.stringResult;
        case ValueType::character:
          return std::string(1, static_cast<char>(callArea.charResult));
        default: {
          // The text is moved out of the call area, then cleared because a moved-from string has
          // no specified content, and marked not present so that the result is taken once.
          std::string taken = std::move(callArea.pcharResult.text);
          callArea.pcharResult.text.clear();
          callArea.pcharResult.present = false;
          return taken;
        }
      }
    }
    default:
      raise(ScriptError::stringExpressionExpected);
  }
}

// ---- pointer operands ----

std::uint32_t Interpreter::pointerOperand() {
  // Pointers have no operators here: an operand is one NIL, variable or function call, and NIL is
  // the value 0.
  nextToken();
  switch (scanner_.token) {
    case tok::kwNil:
      return 0;
    case tok::localVariable:
    case tok::globalVariable: {
      const VarRecord& variable = varTable->current();
      if (variable.value.type() != ValueType::pointer) raise(ScriptError::pointerVariableExpected);
      return variable.value.pointer();
    }
    case tok::routineName:
      ensureHeader();
      if (prcTable->current().resultType != ValueType::pointer) raise(ScriptError::pointerFunctionExpected);
      invokeRoutine();
      return callArea.pointerResult;
    default:
      raise(ScriptError::pointerExpressionExpected);
  }
}

// ---- boolean expressions ----

bool Interpreter::booleanExpression() { return truthEquality(); }

// The loosest level, with at most one = or <> between truth values. TRUE = FALSE OR TRUE compares
// TRUE with the whole OR chain, giving TRUE.
bool Interpreter::truthEquality() {
  const bool left = orChain();
  const int next = peekToken();
  if (next != tok::equal && next != tok::notEqual) return left;
  nextToken();
  const bool right = orChain();
  return next == tok::equal ? left == right : left != right;
}

bool Interpreter::orChain() {
  bool value = xorTerm();
  while (peekToken() == tok::kwOr) {
    nextToken();
    // The right side is evaluated before it is combined, even when the left already decides.
    // Evaluating is what consumes its tokens, so a short circuit would leave them in the stream;
    // it also means that functions on the right are always called.
    const bool right = xorTerm();
    value = value || right;
  }
  return value;
}

bool Interpreter::xorTerm() {
  bool value = andTerm();
  while (peekToken() == tok::kwXor) {
    nextToken();
    const bool right = andTerm();
    value = value != right;
  }
  return value;
}

bool Interpreter::andTerm() {
  bool value = notFactor();
  while (peekToken() == tok::kwAnd) {
    nextToken();
    // Read into a variable first for the same reason as in orChain: `value && andOperand()` would
    // skip the tokens after a false left side.
    const bool right = notFactor();
    value = value && right;
  }
  return value;
}

// NOT covers one primary, which may be a whole comparison: NOT 1 = 2 negates 1 = 2 and gives TRUE.
// With boolean variables, NOT a = b compares NOT a with b, because = is then read by
// truthEquality.
bool Interpreter::notFactor() {
  if (peekToken() != tok::kwNot) return booleanPrimary();
  nextToken();
  return !booleanPrimary();
}

bool Interpreter::booleanPrimary() {
  // A parenthesis here groups a truth value. (1 + 2) = 3 therefore raises operatorExpected at the
  // closing parenthesis, while 3 = (1 + 2) works, its right side being read by numericExpression.
  if (peekToken() != tok::openParen) return comparison();
  nextToken();
  checkNesting();
  const bool value = truthEquality();
  expect(tok::closeParen, ")");
  return value;
}

int Interpreter::relationalOperator() {
  nextToken();
  if (!isRelationalOperator(scanner_.token)) raise(ScriptError::operatorExpected);
  return scanner_.token;
}


// The type of the first token picks the evaluator for both sides, so a number is never compared
// with a text. The tests only peek, leaving the chosen evaluator to read from the start.
bool Interpreter::comparison() {
  if (startsNumeric()) {
    const double left = numericExpression();
    const int op = relationalOperator();
    const double right = numericExpression();
    return relationHolds(op, left, right);
  }
  if (startsString()) {
    const std::string left = stringExpression();
    const int op = relationalOperator();
    const std::string right = stringExpression();
    return relationHolds(op, left, right);
  }
  if (startsPointer()) {
    const std::uint32_t left = pointerOperand();
    nextToken();
    const int op = scanner_.token;
    // Pointers can only be equal or unequal; the ordering operators raise.
    if (op != tok::equal && op != tok::notEqual) raise(ScriptError::operatorExpected);
    const std::uint32_t right = pointerOperand();
    return op == tok::equal ? left == right : left != right;
  }
  // What remains is a single truth value. No operator is read after it, so a following = or <> is
  // left for truthEquality.
  nextToken();
  switch (scanner_.token) {
    case tok::localVariable:
    case tok::globalVariable: {
      const VarRecord& variable = varTable->current();
      if (variable.value.type() != ValueType::boolean) raise(ScriptError::booleanVariableExpected);
      return variable.value.byte() != 0;
    }
    case tok::routineName:
      ensureHeader();
      if (prcTable->current().resultType != ValueType::boolean) raise(ScriptError::booleanFunctionExpected);
      invokeRoutine();
      return callArea.booleanResult != 0;
    case tok::kwTrue:
      return true;
    case tok::kwFalse:
      return false;
    default:
      raise(ScriptError::booleanExpressionExpected);
  }
}

}  // namespace kvn
