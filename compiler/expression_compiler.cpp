// The compiler's expressions: the four evaluators of interp/expressions.cpp
// read as they read, each value left in a register, and the calls made
// inside them.
#include "compiler/routine_compiler.h"

#include <cmath>
#include "interp/expression_starts.h"
#include "interp/interpreter.h"
#include "interp/tokens.h"
#include "compiler/mathematics.h"
#include "lang/builtins_callbacks.h"
#include "platform/arithmetic.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

// The value of an operation on two constants, where it has one: an
// operation that would fault is left to the run.
bool folded(Op op, double a, double b, double& out) {
  // The caller reads out only on true. On false it emits the operation instead, so a fault comes
  // when the program gets there and not while compiling. For example, 7 * 6 becomes the constant
  // 42 and costs no instruction.
  switch (op) {
    case Op::add: return roundedChecked(a + b, out) == noFault;
    case Op::subtract: return roundedChecked(a - b, out) == noFault;
    case Op::multiply: return roundedChecked(a * b, out) == noFault;
    case Op::divide: return quotientChecked(a, b, out) == noFault;
    case Op::remainder: return remainderChecked(a, b, out) == noFault;
    case Op::power: return powerChecked(a, b, out) == noFault;
    default: return false;
  }
}

bool isVariable(int code) { return code == tok::localVariable || code == tok::globalVariable; }

}  // namespace

// ---- what begins an expression ----

// Whether the next word begins an expression of a kind: a literal of the
// kind, or a variable or function whose type `ofKind` accepts.
bool RoutineCompiler::startsKind(ExpressionStart literal, bool (*ofKind)(ValueType)) {
  // Only peeks, so a caller can try one kind after another on the same word. A routine's result
  // type is read after its header is ready; if it cannot be made ready, Unsure leaves through all
  // the methods here, as none of them catches it.
  const Word word = peek();
  const ExpressionStart start = expressionStart(word.code);
  if (start == literal) return true;
  if (start != ExpressionStart::named) return false;
  if (word.code == tok::routineName) {
    PrcRecord routine = word.routine;
    if (!routineHeaderReady(routine)) throw Unsure{};
    return ofKind(routine.resultType);
  }
  return ofKind(word.type);
}

bool RoutineCompiler::startsNumeric() { return startsKind(ExpressionStart::number, isNumericKind); }
bool RoutineCompiler::startsText() { return startsKind(ExpressionStart::text, isStringKind); }
bool RoutineCompiler::startsPointer() {
  return startsKind(ExpressionStart::pointer, [](ValueType type) { return type == ValueType::pointer; });
}

bool RoutineCompiler::startsAnyExpression() { return beginsExpression(peek().code); }

// ---- numbers ----

// A constant with what is known of it: m x 2^scale, m odd, as few bits
// as it takes.
RoutineCompiler::Number RoutineCompiler::known(double value) {
  // The register is -1 because a constant takes none until reg() is asked for one. Bits of -1 mean
  // that nothing is known of its size.
  Number number{true, value, -1, -1, 0};
  // Zero has no odd mantissa, and the loop that strips factors of two would never end on it.
  if (value == 0.0) {
    number.bits = 0;
    return number;
  }
  // For 12, frexp gives 0.75 and exponent 4, so the mantissa is 3 x 2^51 and the scale -49.
  // Stripping 51 factors of two leaves 3 with scale 2, and 3 x 2^2 is 12 again.
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);
  auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  int scale = exponent - 53;
  while ((mantissa & 1) == 0) {
    mantissa /= 2;
    ++scale;
  }
  // The bits count a range from -2^bits to 2^bits - 1, the same range as a signed type's. A
  // mantissa of 3 needs 2 bits, 1 needs 1, and -1 needs 0, so -4 is known as 0 bits with scale 2.
  int bits = 0;
  while (mantissa < -(std::int64_t{1} << bits) || mantissa > (std::int64_t{1} << bits) - 1) ++bits;
  // The constant stays usable with its value; only its bits remain -1, so operations on it are not
  // given their exact forms.
  if (bits > 39 || scale < -120 || scale > 80) return number;
  number.bits = bits;
  number.scale = scale;
  return number;
}

// The bits of a whole-number variable or result of the type.
int RoutineCompiler::wholeBitsOfType(ValueType type) {
  // Counted without the sign, as known() counts: an INTEGER from -32768 to 32767 has 15 bits,
  // while a BYTE up to 255 has 8. These numbers have scale 0. Types with no such bound, REAL among
  // them, give -1.
  switch (type) {
    case ValueType::integer: return 15;
    case ValueType::word: return 16;
    case ValueType::byte: return 8;
    case ValueType::longint: return 31;
    default: return -1;
  }
}

namespace {

// The limit for results of operations; known() applies the same 39 to constants, and the two must
// agree for the exact forms to hold.
constexpr int kExactBits = 39;

// The exact form of an operation whose result needs no rounding, or the
// operation itself.
Op exactForm(Op op) {
  switch (op) {
    case Op::add: return Op::addExact;
    case Op::subtract: return Op::subtractExact;
    case Op::multiply: return Op::multiplyExact;
    case Op::addConstant: return Op::addExactConstant;
    case Op::subtractConstant: return Op::subtractExactConstant;
    case Op::multiplyConstant: return Op::multiplyExactConstant;
    case Op::remainder: return Op::remainderWhole;
    case Op::remainderConstant: return Op::remainderWholeConstant;
    // Division and power have no exact form and come back unchanged.
    default: return op;
  }
}

// What is known of the result of an operation on operands known so; bits
// -1 where nothing is, or the result might not be exact.
struct Known {
  int bits = -1;
  int scale = 0;
};

// Works on bounds alone, never on values, so the answer must hold for the worst operands their
// bits allow. One unknown operand makes the result unknown.
Known resultKnown(Op op, int leftBits, int leftScale, int rightBits, int rightScale) {
  Known result;
  if (leftBits < 0 || rightBits < 0) return result;
  switch (op) {
    case Op::add:
    case Op::subtract: {
      // Both operands are brought to the finer scale, and one more bit takes the carry. A BYTE (8
      // bits, scale 0) plus 0.5 (1 bit, scale -1) gives max(9, 1) + 1 = 10 bits at scale -1; the
      // largest sum, 255.5, is 511 halves.
      const int scale = std::min(leftScale, rightScale);
      result.bits = std::max(leftBits + leftScale - scale, rightBits + rightScale - scale) + 1;
      result.scale = scale;
      break;
    }
    case Op::multiply:
      // The extra bit is for two lowest values: -32768 times -32768 is 2^30, one more than 30 bits
      // hold. INTEGER times INTEGER is thus 31 bits and exact, but LONGINT times BYTE is 31 + 8 +
      // 1 = 40, over the limit, and keeps the rounding form.
      result.bits = leftBits + rightBits + 1;
      result.scale = leftScale + rightScale;
      break;
    case Op::remainder:
      // Whole operands within 32 bits: a whole remainder.
      if (leftScale < 0 || rightScale < 0 || leftBits + leftScale > 31 || rightBits + rightScale > 31) return result;
      // A remainder is no larger than the dividend and smaller than the divisor, so the narrower
      // operand bounds it: a LONGINT by a BYTE leaves at most 8 bits.
      result.bits = std::min(leftBits + leftScale, rightBits + rightScale);
      result.scale = 0;
      return result;
    default:
      return result;
  }
  // Beyond 39 bits a 6-byte real may not hold it; far out of range it may
  // underflow or overflow.
  if (result.bits > kExactBits || result.scale < -120 || result.bits + result.scale > 120) result.bits = -1;
  return result;
}

}  // namespace

// Tries folding first, then a form with one operand in the constant table, and last two registers.
// Number registers are used as a stack: the result goes into the lowest register of the operands,
// and numbers_ is set just above it, which frees the rest.
RoutineCompiler::Number RoutineCompiler::arithmetic(Op op, Op constantOp, const Number& left, const Number& right,
                                                    std::int32_t place) {
  double value = 0.0;
  // Two constants whose operation would fault fall through to the register form at the end, since
  // both constant forms need one operand that is not constant.
  if (left.constant && right.constant && folded(op, left.value, right.value, value)) return known(value);
  const Known result = resultKnown(op, left.bits, left.scale, right.bits, right.scale);
  const bool exact = result.bits >= 0;
  auto form = [&](Op chosen) { return exact ? exactForm(chosen) : chosen; };
  auto answer = [&](std::int32_t reg) { return Number{false, 0.0, reg, result.bits, result.scale}; };
  // An operation without a constant form passes its own op twice, as power does, and is kept out
  // here.
  if (right.constant && constantOp != op && !left.constant) {
    emit(form(constantOp), left.reg, left.reg, numberConstant(right.value), 0, place);
    numbers_ = left.reg + 1;
    return answer(left.reg);
  }
  // Only addition and multiplication may swap their operands: 2 * x becomes x times the constant
  // 2, while 2 - x has to keep its order.
  if (left.constant && !right.constant && (op == Op::add || op == Op::multiply)) {
    emit(form(constantOp), right.reg, right.reg, numberConstant(left.value), 0, place);
    numbers_ = right.reg + 1;
    return answer(right.reg);
  }
  // A constant on the left gets its register only now, after the right operand was evaluated. In
  // 10 - x, x may therefore lie below the 10, which is why the result takes the smaller of the two
  // and not simply a.
  const std::int32_t a = reg(left);
  const std::int32_t b = reg(right);
  const std::int32_t into = std::min(a, b);
  emit(form(op), into, a, b, 0, place);
  numbers_ = into + 1;
  return answer(into);
}

// The sums over the products over the powers, each a chain of the
// level below it joined by its operators.
RoutineCompiler::Number RoutineCompiler::numericExpression() {
  static constexpr NumericOperator sums[] = {{tok::plus, Op::add, Op::addConstant},
                                             {tok::minus, Op::subtract, Op::subtractConstant}};
  return numericChain(sums, &RoutineCompiler::numericTerm);
}

RoutineCompiler::Number RoutineCompiler::numericTerm() {
  static constexpr NumericOperator products[] = {{tok::star, Op::multiply, Op::multiplyConstant},
                                                 {tok::slash, Op::divide, Op::divideConstant},
                                                 {tok::percent, Op::remainder, Op::remainderConstant}};
  return numericChain(products, &RoutineCompiler::numericPower);
}

// Joins from the left: each result becomes the left operand of the next operator, so 10 - 4 - 3 is
// (10 - 4) - 3 = 3. The operand method is the next tighter level, which gives the operators their
// precedence.
RoutineCompiler::Number RoutineCompiler::numericChain(std::span<const NumericOperator> operators,
                                                      Number (RoutineCompiler::*operand)()) {
  Number value = (this->*operand)();
  for (;;) {
    // At the end of the text no word is peeked at; the end code matches no operator and closes the
    // chain.
    const int code = atEnd() ? tok::end : peek().code;
    const NumericOperator* found = nullptr;
    for (const NumericOperator& candidate : operators) {
      if (candidate.token == code) found = &candidate;
    }
    if (found == nullptr) return value;
    next();
    const Number right = (this->*operand)();
    // The place is taken once the right operand has been read, so a fault of the operation is
    // reported from behind it.
    value = arithmetic(found->op, found->withConstant, value, right, placeHere());
  }
}

// Takes at most one power, not a chain: a second one is left unread for the caller. Both operands
// carry their own sign, so in -2 to the power 2 the sign belongs to the base and the result is 4.
RoutineCompiler::Number RoutineCompiler::numericPower() {
  const Number base = numericSigned();
  if (!peekIs(tok::kwPower)) return base;
  next();
  const Number exponent = numericSigned();
  return arithmetic(Op::power, Op::power, base, exponent, placeHere());
}

// One sign at most: after it a factor must follow, and a second sign ends in Unsure in
// numericPrimary().
RoutineCompiler::Number RoutineCompiler::numericSigned() {
  if (peekIs(tok::plus)) {
    next();
    return numericFactor();
  }
  if (peekIs(tok::minus)) {
    next();
    const Number value = numericFactor();
    if (value.constant) return known(negateReal(value.value));
    emit(Op::negate, value.reg, value.reg);
    // Negating the lowest value needs one more bit: -(-32768) is 32768, which takes 16 bits where
    // INTEGER has 15.
    return Number{false, 0.0, value.reg, value.bits >= 0 ? value.bits + 1 : -1, value.scale};
  }
  return numericFactor();
}

// What is known of the inner value passes through the parentheses, so (2 + 3) * x is compiled as x
// times the constant 5.
RoutineCompiler::Number RoutineCompiler::numericFactor() {
  if (!peekIs(tok::openParen)) return numericPrimary();
  next();
  const Number value = numericExpression();
  if (next().code != tok::closeParen) throw Unsure{};
  return value;
}

RoutineCompiler::Number RoutineCompiler::numericPrimary() {
  const Word word = next();
  switch (word.code) {
    case tok::integerLiteral:
    case tok::realLiteral:
      // Emits nothing and takes no register, so a literal can still be folded or go into an
      // instruction as a constant.
      return known(literalNumber(*last_));
    case tok::localVariable:
    case tok::globalVariable: {
      if (!isNumericKind(word.type)) throw Unsure{};
      const std::int32_t r = numberRegister();
      emit(typedOp(word.global ? Op::loadGlobalReal : Op::loadLocalReal, word.type), r, word.index, 0,
           static_cast<std::uint8_t>(word.type));
      // The type alone bounds the value. This is what later lets sums and products of whole
      // variables take the exact forms.
      return Number{false, 0.0, r, wholeBitsOfType(word.type), 0};
    }
    case tok::routineName: {
      PrcRecord routine = word.routine;
      if (!routineHeaderReady(routine)) throw Unsure{};
      if (!isNumericKind(routine.resultType)) throw Unsure{};
      // The copy carries the header now made ready, so that invoke() works from the same record
      // whose result type was tested.
      Word called = word;
      called.routine = routine;
      const std::int32_t value = invoke(called);
      // A register from invoke() already holds the value; -1 means that it waits in the call area
      // and has to be fetched.
      return Number{false, 0.0, value >= 0 ? value : functionNumber(routine.resultType),
                    wholeBitsOfType(routine.resultType), 0};
    }
    default:
      throw Unsure{};
  }
}

// The number a function left in the call area, into a new register.
std::int32_t RoutineCompiler::functionNumber(ValueType type) {
  // The call has released its arguments' registers, so this is usually the register its first
  // number argument had.
  const std::int32_t r = numberRegister();
  emit(typedOp(Op::resultReal, type), r, 0, 0, static_cast<std::uint8_t>(type), placeHere());
  return r;
}

// ---- texts ----

std::int32_t RoutineCompiler::textExpression() {
  // The left text's register collects the whole chain: each concatenation appends to it and frees
  // the text registers above it, so a long sum needs no more registers than its deepest operand.
  const std::int32_t value = textOperand();
  while (peekIs(tok::plus)) {
    next();
    // An index or a call inside the operand may take number registers. Nothing needs them once the
    // operand is a text, so they are given back.
    const std::int32_t numbers = numbers_;
    const std::int32_t right = textOperand();
    emit(Op::concatenate, value, right);
    texts_ = value + 1;
    numbers_ = numbers;
  }
  return value;
}

std::int32_t RoutineCompiler::textOperand() {
  const Word word = next();
  switch (word.code) {
    case tok::stringLiteral: {
      const std::int32_t r = textRegister();
      emit(Op::text, r, textConstant(lastText_));
      return r;
    }
    case tok::localVariable:
    case tok::globalVariable: {
      if (!isStringKind(word.type)) throw Unsure{};
      // Only a STRING takes an index here. After a variable of another string kind the bracket is
      // not read and is left to whoever reads the next word.
      if (word.type == ValueType::string && peekIs(tok::openBracket)) {
        next();
        const std::int32_t numbers = numbers_;
        const std::int32_t index = reg(numericExpression());
        if (next().code != tok::closeBracket) throw Unsure{};
        const std::int32_t r = textRegister();
        emit(word.global ? Op::indexGlobalString : Op::indexLocalString, r, word.index, index, 0, placeHere());
        // The index is used up by the instruction just emitted, so its register is free again.
        numbers_ = numbers;
        return r;
      }
      const std::int32_t r = textRegister();
      emit(word.global ? Op::loadGlobalText : Op::loadLocalText, r, word.index, 0, static_cast<std::uint8_t>(word.type));
      return r;
    }
    case tok::routineName: {
      PrcRecord routine = word.routine;
      if (!routineHeaderReady(routine)) throw Unsure{};
      if (!isStringKind(routine.resultType)) throw Unsure{};
      Word called = word;
      called.routine = routine;
      const std::int32_t value = invoke(called);
      // Functions run in place, such as copy and chr, have left their text in a register; any
      // other result is fetched from the call area.
      if (value >= 0) return value;
      const std::int32_t r = textRegister();
      emit(Op::resultText, r, 0, 0, static_cast<std::uint8_t>(routine.resultType));
      return r;
    }
    default:
      throw Unsure{};
  }
}

// ---- truth values ----

std::int32_t RoutineCompiler::truthExpression() {
  // Equality between truth values binds loosest of all: a OR b = c compares (a OR b) with c. It is
  // taken once and does not chain.
  const std::int32_t left = orChain();
  if (!peekIs(tok::equal) && !peekIs(tok::notEqual)) return left;
  const bool equal = next().code == tok::equal;
  const std::int32_t right = orChain();
  emit(equal ? Op::sameTruth : Op::otherTruth, left, left, right);
  numbers_ = left + 1;
  return left;
}

// OR over XOR over AND, each a chain of the level below it.
std::int32_t RoutineCompiler::orChain() { return truthChain(tok::kwOr, Op::either, &RoutineCompiler::xorTerm); }
std::int32_t RoutineCompiler::xorTerm() { return truthChain(tok::kwXor, Op::exclusive, &RoutineCompiler::andTerm); }
std::int32_t RoutineCompiler::andTerm() { return truthChain(tok::kwAnd, Op::both, &RoutineCompiler::notFactor); }

// Both sides are evaluated in each step, with no jump around the right one: a function called
// there runs even when the left value already decides the result.
std::int32_t RoutineCompiler::truthChain(int keyword, Op op, std::int32_t (RoutineCompiler::*operand)()) {
  const std::int32_t value = (this->*operand)();
  while (peekIs(keyword)) {
    next();
    const std::int32_t right = (this->*operand)();
    emit(op, value, value, right);
    numbers_ = value + 1;
  }
  return value;
}

// Applies to one whole comparison or one parenthesis, so NOT a = b on numbers inverts the result
// of a = b. A second NOT straight after it ends in Unsure.
std::int32_t RoutineCompiler::notFactor() {
  if (!peekIs(tok::kwNot)) return truthPrimary();
  next();
  const std::int32_t value = truthPrimary();
  emit(Op::invert, value, value);
  return value;
}

// A "(" here opens a truth value and not a number. In (a + 1) > b the inner comparison reads a +
// 1, finds ")" where a relation must stand, and throws Unsure.
std::int32_t RoutineCompiler::truthPrimary() {
  if (!peekIs(tok::openParen)) return comparison();
  next();
  const std::int32_t value = truthExpression();
  if (next().code != tok::closeParen) throw Unsure{};
  return value;
}

// The kind of the first word picks the branch, and the tests only peek. A boolean variable,
// function or literal comes last and stands alone, with no relation read after it;
// truthExpression() reads the "=" or "<>" that may follow.
std::int32_t RoutineCompiler::comparison() {
  if (startsNumeric()) {
    const Number left = numericExpression();
    const int relation = next().code;
    if (!isRelationalOperator(relation)) throw Unsure{};
    const Number right = numericExpression();
    // The left side gets its register after the right was evaluated, so a constant there, as in 5
    // < x, may lie above x. The smaller register then takes the result.
    const std::int32_t l = reg(left);
    if (right.constant) {
      emit(Op::compareConstant, l, l, numberConstant(right.value), static_cast<std::uint8_t>(relation));
    } else {
      emit(Op::compare, std::min(l, right.reg), l, right.reg, static_cast<std::uint8_t>(relation));
    }
    const std::int32_t result = right.constant ? l : std::min(l, right.reg);
    numbers_ = result + 1;
    return result;
  }
  if (startsText()) {
    const std::int32_t left = textExpression();
    const int relation = next().code;
    if (!isRelationalOperator(relation)) throw Unsure{};
    const std::int32_t right = textExpression();
    const std::int32_t result = numberRegister();
    emit(Op::compareTexts, result, left, right, static_cast<std::uint8_t>(relation));
    // Both texts are used up and the result is a number, so the text registers are released from
    // the left one on.
    texts_ = left;
    return result;
  }
  if (startsPointer()) {
    const std::int32_t left = pointerOperand();
    const int relation = next().code;
    // Pointers have no order, so only equality is accepted. They are kept in number registers and
    // use the same compare instruction as numbers.
    if (relation != tok::equal && relation != tok::notEqual) throw Unsure{};
    const std::int32_t right = pointerOperand();
    emit(Op::compare, left, left, right, static_cast<std::uint8_t>(relation));
    numbers_ = left + 1;
    return left;
  }
  const Word word = next();
  switch (word.code) {
    case tok::localVariable:
    case tok::globalVariable: {
      if (word.type != ValueType::boolean) throw Unsure{};
      const std::int32_t r = numberRegister();
      emit(typedOp(word.global ? Op::loadGlobalReal : Op::loadLocalReal, word.type), r, word.index, 0,
           static_cast<std::uint8_t>(word.type));
      return r;
    }
    case tok::routineName: {
      PrcRecord routine = word.routine;
      if (!routineHeaderReady(routine)) throw Unsure{};
      if (routine.resultType != ValueType::boolean) throw Unsure{};
      Word called = word;
      called.routine = routine;
      const std::int32_t value = invoke(called);
      return value >= 0 ? value : functionNumber(ValueType::boolean);
    }
    case tok::kwTrue:
    case tok::kwFalse: {
      const std::int32_t r = numberRegister();
      // Truth values live in number registers as 1 and 0.
      emit(Op::number, r, numberConstant(word.code == tok::kwTrue ? 1.0 : 0.0));
      return r;
    }
    default:
      throw Unsure{};
  }
}

// ---- pointers ----

std::int32_t RoutineCompiler::pointerOperand() {
  const Word word = next();
  switch (word.code) {
    case tok::kwNil: {
      const std::int32_t r = numberRegister();
      // NIL is the number 0, so comparing with it is a plain comparison of numbers.
      emit(Op::number, r, numberConstant(0.0));
      return r;
    }
    case tok::localVariable:
    case tok::globalVariable: {
      if (word.type != ValueType::pointer) throw Unsure{};
      const std::int32_t r = numberRegister();
      emit(typedOp(word.global ? Op::loadGlobalReal : Op::loadLocalReal, word.type), r, word.index, 0,
           static_cast<std::uint8_t>(word.type));
      return r;
    }
    case tok::routineName: {
      PrcRecord routine = word.routine;
      if (!routineHeaderReady(routine)) throw Unsure{};
      if (routine.resultType != ValueType::pointer) throw Unsure{};
      Word called = word;
      called.routine = routine;
      const std::int32_t value = invoke(called);
      return value >= 0 ? value : functionNumber(ValueType::pointer);
    }
    default:
      throw Unsure{};
  }
}

// ---- values of a type ----

std::int32_t RoutineCompiler::valueOfType(ValueType type) {
  // The type tells which register file the answer belongs to: text registers for the string kinds
  // and CHAR, number registers for the rest. Numbers are not narrowed to the type here; that is
  // left to the caller. The -1 for TEXT and no type means that no word was read.
  switch (type) {
    case ValueType::pointer: return pointerOperand();
    case ValueType::string:
    case ValueType::pchar:
      return textExpression();
    case ValueType::character: {
      const std::int32_t value = textExpression();
      // Whether a text can be a CHAR is known only when its value is, so the test is an
      // instruction of the program.
      emit(Op::checkChar, value, 0, 0, 0, placeHere());
      return value;
    }
    case ValueType::boolean: return truthExpression();
    case ValueType::text:
    case ValueType::none:
      return -1;
    default:
      return reg(numericExpression());
  }
}

// ---- calls ----

std::int32_t RoutineCompiler::invoke(const Word& word) {
  // Gives the register of the result, or -1 where it lies in the call area. The caller then
  // fetches it with an instruction of its own, or ignores it where the call is a statement.
  PrcRecord routine = word.routine;
  if (!routineHeaderReady(routine)) throw Unsure{};
  switch (routine.kind) {
    case RoutineKind::script: scriptCall(routine); return -1;
    case RoutineKind::system: return libraryCall(routine);
    case RoutineKind::external:
      // Bound at its first call, which may find the declaration wrong:
      // that call is left to the text path.
      if (!interpreter_.bindsWithoutError(routine)) throw Unsure{};
      return libraryCall(routine);
    case RoutineKind::fileProcedure: fileProcedure(routine); return -1;
  }
  return -1;
}

// Whether an instruction has no effect the text path could see before a
// call's depth check: it neither faults nor allocates nor calls.
bool RoutineCompiler::harmless(const Instruction& instruction) {
  switch (instruction.op) {
    case Op::number:
#define KAVRIN_HARMLESS_LOAD(type) case Op::loadLocal##type: case Op::loadGlobal##type:
    KAVRIN_NUMBER_TYPES(KAVRIN_HARMLESS_LOAD)
#undef KAVRIN_HARMLESS_LOAD
    case Op::addExact: case Op::subtractExact: case Op::multiplyExact:
    case Op::addExactConstant: case Op::subtractExactConstant: case Op::multiplyExactConstant:
    case Op::negate: case Op::compare: case Op::compareConstant: case Op::move:
    case Op::both: case Op::either: case Op::exclusive: case Op::invert: case Op::sameTruth: case Op::otherTruth:
    case Op::convertReal: case Op::convertBoolean: case Op::convertPointer:
      return true;
    default:
      return false;
  }
}

// Whether an instruction stores into no variable and calls nothing: a
// variable read before it still holds the same value after it.
bool RoutineCompiler::leavesVariablesAlone(const Instruction& instruction) {
  if (harmless(instruction)) return true;
  switch (instruction.op) {
    case Op::add: case Op::subtract: case Op::multiply: case Op::divide: case Op::remainder: case Op::power:
    case Op::addConstant: case Op::subtractConstant: case Op::multiplyConstant: case Op::divideConstant:
    case Op::remainderConstant: case Op::remainderWhole: case Op::remainderWholeConstant:
    case Op::text: case Op::loadLocalText: case Op::loadGlobalText: case Op::indexLocalString:
    case Op::indexGlobalString: case Op::concatenate: case Op::compareTexts:
    case Op::textLength: case Op::textCopy: case Op::textPosition: case Op::character: case Op::characterCode:
    case Op::mathematics: case Op::checkChar:
#define KAVRIN_CONVERSION(type) case Op::convert##type:
    KAVRIN_NUMBER_TYPES(KAVRIN_CONVERSION)
#undef KAVRIN_CONVERSION
      return true;
    default:
      return false;
  }
}

// A call of a script routine: the depth check, each argument evaluated in
// the caller's scope and converted to its parameter's type as binding
// converts it, then the call. Where the arguments cannot fault, the depth
// check is part of the call instruction.
void RoutineCompiler::scriptCall(const PrcRecord& routine) {
  // Registers taken from here on belong to the arguments and are released at the end. Arguments by
  // reference take none: the call site names the variable itself.
  const std::shared_ptr<const ParameterList> parameters =
      interpreter_.parameterLists_.of(routine, *interpreter_.prmTable, interpreter_.routineGeneration_);
  if (routine.paramCount != 0) expect(tok::openParen);
  // Taken before the first argument is read, since that is where a depth error belongs even when
  // the check runs later, inside the call.
  const std::int32_t depthPlace = placeHere();
  const std::int32_t argumentsStart = here();
  const std::int32_t numbers = numbers_;
  const std::int32_t texts = texts_;
  CallSite site;
  site.record = routine;
  site.routine = routine.name;
  site.routineIndex = routine.routineIndex;
  site.resultType = routine.resultType;
  for (const PrmRecord& parameter : *parameters) {
    ArgumentSource source;
    source.type = parameter.valueType;
    if (parameter.byReference != 0) {
      const Word variable = next();
      // Only a bare variable can be passed by reference; an expression or a literal ends in
      // Unsure.
      if (!isVariable(variable.code)) throw Unsure{};
      if (!referenceTypesMatch(parameter.valueType, variable.type)) throw Unsure{};
      source.kind = variable.global ? ArgumentSource::Kind::globalVariable : ArgumentSource::Kind::localVariable;
      source.index = variable.index;
    } else if (parameter.valueType == ValueType::none || parameter.valueType == ValueType::text) {
      throw Unsure{};
    } else if (isNumericKind(parameter.valueType)) {
      const Number value = numericExpression();
      source.kind = ArgumentSource::Kind::number;
      source.index = reg(value);
      // A REAL is bound as it is, and so is a whole number of at most 31
      // bits, which the binding wraps to a narrower type as the
      // conversion would (callCompiled); anything else is converted
      // first, which may fault.
      const int whole = wholeBits(value);
      const bool faultless = whole >= 0 && whole <= 31;
      // The sum of two INTEGER variables has 16 bits, so it goes in unconverted for a BYTE or an
      // INTEGER parameter. Leaving the conversion out also keeps the arguments harmless, because
      // narrowing conversions are not in that list.
      if (parameter.valueType != ValueType::real && parameter.valueType != ValueType::boolean && !faultless) {
        emit(typedOp(Op::convertReal, parameter.valueType), source.index, source.index, 0,
             static_cast<std::uint8_t>(parameter.valueType), placeHere());
      }
    } else {
      const std::int32_t value = valueOfType(parameter.valueType);
      source.index = value;
      // Instructions that make texts are not in harmless(), so a text argument puts the depth
      // check ahead of the arguments.
      source.kind = isStringKind(parameter.valueType) ? ArgumentSource::Kind::text : ArgumentSource::Kind::number;
    }
    source.binding = ArgumentSource::bindingOf(source.kind, source.type);
    site.arguments.push_back(source);
    if (peekIs(tok::comma)) next();
  }
  if (routine.paramCount > 0) expect(tok::closeParen);
  // Added only after the arguments, whose own calls add their sites first: in f(g(1)) g has the
  // lower number. The call below relies on this site being the last one.
  program_->calls.push_back(std::move(site));
  bool checkInCall = true;
  // A call nested in the arguments is not harmless either, so the outer depth is then checked
  // before the inner routine starts.
  for (std::int32_t at = argumentsStart; at < here(); ++at) {
    const Instruction& instruction = program_->code[static_cast<std::size_t>(at)];
    if (!harmless(instruction)) checkInCall = false;
  }
  if (!checkInCall) {
    Instruction check;
    check.op = Op::checkDepth;
    check.place = depthPlace;
    // Inserting moves the arguments' instructions one place on. The instructions emitted for
    // expressions name registers, constants, variables and call sites, not positions in the code,
    // so they stay right. An enclosing call's start lies at or before this one and stays right
    // too.
    program_->code.insert(program_->code.begin() + argumentsStart, check);
  }
  emit(Op::call, static_cast<std::int32_t>(program_->calls.size() - 1), 0, 0, checkInCall ? 1 : 0, placeHere());
  // The call then needs two places: its own, given to emit(), and that of the depth check, which
  // travels in b.
  if (checkInCall) program_->code.back().b = depthPlace;
  numbers_ = numbers;
  texts_ = texts;
}

// A registered function (or an EXTERNAL routine): its arguments into the
// call area's slots, its callback; a function that reports failure is a
// script error where the text path reads on to the ")". The text
// built-ins length, copy, pos, chr and ord run in place, leaving their
// result in a register (and in their result slot, as the callback does):
// the register, or -1 where the result is in the call area.
std::int32_t RoutineCompiler::libraryCall(const PrcRecord& routine) {
  // Unlike a script call this emits no depth check, and it converts each numeric argument that is
  // not REAL, whatever is known of its bits.
  const std::shared_ptr<const ParameterList> parameters =
      interpreter_.parameterLists_.of(routine, *interpreter_.prmTable, interpreter_.routineGeneration_);
  const bool hasArguments = routine.paramCount != 0;
  if (hasArguments) expect(tok::openParen);
  const std::int32_t numbers = numbers_;
  const std::int32_t texts = texts_;
  CallSite site;
  site.record = routine;
  site.routine = routine.name;
  site.callback = routine.callback;
  site.resultType = routine.resultType;
  for (const PrmRecord& parameter : *parameters) {
    ArgumentSource source;
    source.type = parameter.valueType;
    if (parameter.byReference != 0) {
      const Word variable = next();
      if (!isVariable(variable.code)) throw Unsure{};
      // A variable passed by reference is bound as it is, with no conversion, so its type has to
      // fit the parameter's already.
      if (!referenceTypesMatch(parameter.valueType, variable.type)) throw Unsure{};
      source.kind = variable.global ? ArgumentSource::Kind::globalVariable : ArgumentSource::Kind::localVariable;
      source.index = variable.index;
    } else if (parameter.valueType == ValueType::none || parameter.valueType == ValueType::text) {
      source.kind = ArgumentSource::Kind::number;
      source.index = -1;  // nothing is read
    } else {
      const std::int32_t value = valueOfType(parameter.valueType);
      source.index = value;
      if (isStringKind(parameter.valueType)) {
        source.kind = ArgumentSource::Kind::text;
      } else {
        source.kind = ArgumentSource::Kind::number;
        // A REAL is bound as it is.
        if (isNumericKind(parameter.valueType) && parameter.valueType != ValueType::real) {
          emit(typedOp(Op::convertReal, parameter.valueType), value, value, 0,
               static_cast<std::uint8_t>(parameter.valueType), placeHere());
        }
      }
    }
    site.arguments.push_back(source);
    if (peekIs(tok::comma)) next();
  }
  // Released before the result gets its register, not after: otherwise the result would lie above
  // the arguments and the restored count would mark it free. The arguments' values are still there
  // for the instruction that reads them.
  numbers_ = numbers;
  texts_ = texts;
  const std::int32_t inPlace = builtinInPlace(site);
  if (inPlace == kNoBuiltin) {
    program_->calls.push_back(std::move(site));
    // Emitted before the ")" is read, so that the place of a failure lies in front of it; a script
    // call is emitted behind its ")".
    emit(Op::callLibrary, static_cast<std::int32_t>(program_->calls.size() - 1), 0, 0, 0, placeHere());
  }
  if (hasArguments) expect(tok::closeParen);
  return inPlace == kNoBuiltin ? -1 : inPlace;
}

// A text built-in, run in place on its arguments' registers; the register
// of its result, or kNoBuiltin for any other function.
std::int32_t RoutineCompiler::builtinInPlace(const CallSite& site) {
  // A function is known by its callback and not by its name. The argument counts are tested as
  // well, because the branches index the arguments directly.
  const SystemCallback callback = site.callback;
  const auto& arguments = site.arguments;
  for (const ArgumentSource& argument : arguments) {
    // A built-in that runs in place takes its arguments from registers, which an argument by
    // reference does not have.
    if (argument.kind != ArgumentSource::Kind::number && argument.kind != ArgumentSource::Kind::text) return kNoBuiltin;
  }
  if (callback == &builtin::length && arguments.size() == 1) {
    const std::int32_t r = numberRegister();
    emit(Op::textLength, r, arguments[0].index);
    return r;
  }
  if (callback == &builtin::copy && arguments.size() == 3) {
    emit(Op::textCopy, arguments[0].index, arguments[1].index, arguments[2].index);
    // The copy overwrites the register of its source text. That register was released in
    // libraryCall(), so it is claimed again here for the result.
    texts_ = arguments[0].index + 1;
    return arguments[0].index;
  }
  if (callback == &builtin::pos && arguments.size() == 2) {
    const std::int32_t r = numberRegister();
    emit(Op::textPosition, r, arguments[0].index, arguments[1].index);
    return r;
  }
  if (callback == &builtin::chr && arguments.size() == 1) {
    const std::int32_t r = textRegister();
    emit(Op::character, r, arguments[0].index);
    return r;
  }
  if (callback == &builtin::ord && arguments.size() == 1) {
    const std::int32_t r = numberRegister();
    emit(Op::characterCode, r, arguments[0].index);
    return r;
  }
  const Mathematics function = mathematicsOf(callback);
  if (function != Mathematics::none && arguments.size() <= 1) {
    // The argument's register was released, so the result may take the same one: the instruction
    // then reads and writes a single register.
    const std::int32_t r = numberRegister();
    // A function without arguments gets 0 as a filler here, not the register of an argument.
    emit(Op::mathematics, r, arguments.empty() ? 0 : arguments[0].index, 0, static_cast<std::uint8_t>(function),
         placeHere());
    return r;
  }
  return kNoBuiltin;
}

// The file procedures read their own arguments (interp/statements/
// file_procedures.cpp); inc, dec and eof run in the program, the others
// from their text.
void RoutineCompiler::fileProcedure(const PrcRecord& routine) {
  // These are the values of procCode that are told apart here; any other code goes through the
  // general branch at the end, which wants a file variable.
  constexpr int kAssign = 1;
  constexpr int kEof = 5;
  constexpr int kClose = 6;
  constexpr int kInc = 7;
  constexpr int kDec = 8;
  const int code = routine.procCode;
  expect(tok::openParen);
  if (code == kInc || code == kDec) {
    const Word variable = next();
    if (!isVariable(variable.code) || !isNumericKind(variable.type)) throw Unsure{};
    if (peekIs(tok::comma)) next();
    const std::int32_t numbers = numbers_;
    // An amount of -1 marks that the script gave none, as in inc(i). A given amount is put in a
    // register even when it is constant.
    std::int32_t amount = -1;
    if (startsNumeric()) amount = reg(numericExpression());
    // One instruction serves both directions: its third operand is 1 for dec and 0 for inc. The
    // variable is named by its index and stepped where it is, so no result has to be fetched.
    emit(variable.global ? Op::stepGlobal : Op::stepLocal, variable.index, amount, code == kDec ? 1 : 0,
         static_cast<std::uint8_t>(variable.type), placeHere());
    numbers_ = numbers;
    expect(tok::closeParen);
    return;
  }
  if (code == kEof || code == kClose) {
    const Word file = peek();
    if (!isVariable(file.code) || !isFileKind(file.type)) throw Unsure{};
  }
  const Word variable = next();
  if (!isVariable(variable.code)) throw Unsure{};
  if (code == kAssign) {
    if (peekIs(tok::comma)) next();
    // Read to get past the name and to make sure that it is a text; its register is not used here,
    // as assign runs from its text.
    textExpression();
    if (variable.type != ValueType::text) throw Unsure{};
    fromText_ = true;
  } else if (!isFileKind(variable.type)) {
    throw Unsure{};
  } else if (code == kEof && variable.type == ValueType::text) {
    // Its result is left for the caller to fetch, as invoke() answers -1 for each file procedure.
    // Only eof on a TEXT file gets an instruction; on other file kinds it runs from its text.
    emit(variable.global ? Op::endOfGlobalFile : Op::endOfLocalFile, variable.index, 0, 0, 0, placeHere());
  } else {
    fromText_ = true;
  }
  expect(tok::closeParen);
}

}  // namespace kvn
