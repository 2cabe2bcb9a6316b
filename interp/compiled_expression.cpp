// Running a compiled expression: the arithmetic of lang/arithmetic.cpp
// step by step, each fault reported as `false` instead of raised.
#include "interp/compiled_expression.h"

#include <algorithm>
#include <cmath>

#include "interp/relations.h"
#include "interp/text_steps.h"
#include "lang/call_area.h"
#include "lang/value_storage.h"
#include "platform/real6.h"

namespace kvn {
namespace {

bool rounded(double exact, double& out) { return roundToReal6(exact, out) == Real6Status::ok; }

bool truncated(double value, std::int32_t& out) {
  const double t = std::trunc(value);
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return false;
  out = static_cast<std::int32_t>(t);
  return true;
}

bool remainderOf(double a, double b, double& out) {
  std::int32_t left = 0;
  std::int32_t right = 0;
  if (!truncated(a, left) || !truncated(b, right) || right == 0) return false;
  out = right == -1 ? 0.0 : static_cast<double>(left % right);
  return true;
}

bool powerOf(double x, double y, double& out) {
  if (x == 0.0) {
    if (y < 0.0) return false;
    out = y == 0.0 ? 1.0 : 0.0;
    return true;
  }
  if (x < 0.0 && std::trunc(y) != y) return false;
  return rounded(std::pow(x, y), out);
}

double truth(bool value) { return value ? 1.0 : 0.0; }

// The two operands on top of `stack` give way to `result(a, b, out)`'s
// value; false, the stack as it was, where it would fault.
template <class Result>
[[gnu::always_inline]] inline bool binary(double* stack, std::size_t& depth, Result result) {
  double out = 0.0;
  if (!result(stack[depth - 2], stack[depth - 1], out)) return false;
  stack[depth - 2] = out;
  --depth;
  return true;
}

template <class Truth>
[[gnu::always_inline]] inline bool binaryTruth(double* stack, std::size_t& depth, Truth holds) {
  stack[depth - 2] = truth(holds(stack[depth - 2], stack[depth - 1]));
  --depth;
  return true;
}

// Inlined into the loop of evaluateSteps, the hottest loop there is: one
// switch for every step of numbers.
[[gnu::always_inline]] inline bool numberStep(const ExpressionStep& step, double* stack, std::size_t& depth,
                                              const void* const* locals) {
  using Op = ExpressionStep::Op;
  switch (step.op) {
    case Op::constant:
      stack[depth++] = step.constant;
      return true;
    case Op::realVariable:
      stack[depth++] = *static_cast<const double*>(storageOf(step, locals));
      return true;
    case Op::integerVariable:
      stack[depth++] = *static_cast<const std::int16_t*>(storageOf(step, locals));
      return true;
    case Op::wordVariable:
      stack[depth++] = *static_cast<const std::uint16_t*>(storageOf(step, locals));
      return true;
    case Op::byteVariable:
      stack[depth++] = *static_cast<const std::uint8_t*>(storageOf(step, locals));
      return true;
    case Op::longintVariable:
      stack[depth++] = *static_cast<const std::int32_t*>(storageOf(step, locals));
      return true;
    case Op::booleanVariable:
      stack[depth++] = truth(*static_cast<const std::uint8_t*>(storageOf(step, locals)) != 0);
      return true;
    case Op::negate:
      stack[depth - 1] = stack[depth - 1] == 0.0 ? 0.0 : -stack[depth - 1];
      return true;
    case Op::logicalNot:
      stack[depth - 1] = truth(stack[depth - 1] == 0.0);
      return true;
    case Op::add: return binary(stack, depth, [](double a, double b, double& out) { return rounded(a + b, out); });
    case Op::subtract:
      return binary(stack, depth, [](double a, double b, double& out) { return rounded(a - b, out); });
    case Op::multiply:
      return binary(stack, depth, [](double a, double b, double& out) { return rounded(a * b, out); });
    case Op::divide:
      return binary(stack, depth, [](double a, double b, double& out) { return b != 0.0 && rounded(a / b, out); });
    case Op::remainder: return binary(stack, depth, remainderOf);
    case Op::power: return binary(stack, depth, powerOf);
    case Op::compare: {
      const int relation = step.relation;
      return binaryTruth(stack, depth, [relation](double a, double b) { return relationHolds(relation, a, b); });
    }
    case Op::logicalAnd: return binaryTruth(stack, depth, [](double a, double b) { return a != 0.0 && b != 0.0; });
    case Op::logicalOr: return binaryTruth(stack, depth, [](double a, double b) { return a != 0.0 || b != 0.0; });
    case Op::logicalXor:
    case Op::differentTruth:
      return binaryTruth(stack, depth, [](double a, double b) { return (a != 0.0) != (b != 0.0); });
    case Op::sameTruth:
      return binaryTruth(stack, depth, [](double a, double b) { return (a != 0.0) == (b != 0.0); });
    default: return false;
  }
}

}  // namespace

bool truncatesToLongint(double value) {
  std::int32_t unused = 0;
  return truncated(value, unused);
}

bool applyNumberStep(const ExpressionStep& step, double* stack, std::size_t& depth, const void* const* locals) {
  return numberStep(step, stack, depth, locals);
}

bool evaluateSteps(const std::vector<ExpressionStep>& steps, const void* const* locals, TextStack& scratch,
                   CallArea& results, double& value) {
  using Op = ExpressionStep::Op;
  double stack[kMaxExpressionStack];
  std::size_t depth = 0;
  std::string* texts = scratch.texts;
  std::size_t textDepth = 0;
  for (const ExpressionStep& step : steps) {
    if (step.op < Op::textConstant) {
      if (!numberStep(step, stack, depth, locals)) return false;
      continue;
    }
    switch (step.op) {
      case Op::textConstant:
        texts[textDepth++].assign(step.text);
        break;
      case Op::textVariable:
        readTextVariable(step.type, storageOf(step, locals), texts[textDepth++]);
        break;
      case Op::concatenate:
        --textDepth;
        texts[textDepth - 1] += texts[textDepth];
        break;
      case Op::compareTexts:
        textDepth -= 2;
        stack[depth++] = truth(relationHolds(step.relation, texts[textDepth], texts[textDepth + 1]));
        break;
      case Op::copyText: {
        std::uint8_t index = 0;
        std::uint8_t count = 0;
        if (!toByte(stack[depth - 2], index) || !toByte(stack[depth - 1], count)) return false;
        depth -= 2;
        copyInPlace(texts[textDepth - 1], index, count);
        results.stringResult.assign(texts[textDepth - 1]);
        break;
      }
      case Op::textLength:
        --textDepth;
        results.byteResult = lengthAsArgument(texts[textDepth]);
        stack[depth++] = results.byteResult;
        break;
      case Op::textPosition:
        textDepth -= 2;
        results.byteResult = positionAsArgument(texts[textDepth], texts[textDepth + 1]);
        stack[depth++] = results.byteResult;
        break;
      default: return false;
    }
  }
  value = depth > 0 ? stack[0] : 0.0;
  return true;
}

}  // namespace kvn
