// The steps of numbers of a compiled expression: the checked arithmetic
// of platform/arithmetic.h, each fault reported as `false` instead of raised.
// Inline: the loops that run compiled expressions (interp/compiled_expression.cpp,
// interp/calling_expressions.cpp) are the hottest there are.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "interp/compiled_expression.h"
#include "interp/relations.h"
#include "platform/arithmetic.h"
#include "platform/invariant.h"

namespace kvn {
namespace numberSteps {

inline bool rounded(double exact, double& out) { return roundedChecked(exact, out) == noFault; }

inline bool truncated(double value, std::int32_t& out) { return truncatedChecked(value, out) == noFault; }

inline double truth(bool value) { return value ? 1.0 : 0.0; }

// The two operands on top of `stack` give way to `result(a, b, out)`'s
// value; false, the stack as it was, where it would fault.
template <class Result>
[[gnu::always_inline]] inline bool binary(double* stack, std::size_t& depth, Result result) {
  KAVRIN_INVARIANT(depth >= 2);
  double out = 0.0;
  if (!result(stack[depth - 2], stack[depth - 1], out)) return false;
  stack[depth - 2] = out;
  --depth;
  return true;
}

template <class Truth>
[[gnu::always_inline]] inline bool binaryTruth(double* stack, std::size_t& depth, Truth holds) {
  KAVRIN_INVARIANT(depth >= 2);
  stack[depth - 2] = truth(holds(stack[depth - 2], stack[depth - 1]));
  --depth;
  return true;
}

}  // namespace numberSteps

// Whether a number converts to a LONGINT (as every whole-number type is
// stored) without fault.
inline bool truncatesToLongint(double value) {
  std::int32_t unused = 0;
  return numberSteps::truncated(value, unused);
}

// One step of numbers (a constant, a variable, an operator) on `stack`;
// false, the stack as it was, where it would fault.
[[gnu::always_inline]] inline bool applyNumberStep(const ExpressionStep& step, double* stack, std::size_t& depth,
                                                   const void* const* locals) {
  using namespace numberSteps;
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
      return binary(stack, depth, [](double a, double b, double& out) { return quotientChecked(a, b, out) == noFault; });
    case Op::remainder:
      return binary(stack, depth, [](double a, double b, double& out) { return remainderChecked(a, b, out) == noFault; });
    case Op::power:
      return binary(stack, depth, [](double a, double b, double& out) { return powerChecked(a, b, out) == noFault; });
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

// The value of an IF's test or a RETURN's value: a number alone or a
// variable compared with a constant, which most of them are and which
// cannot fault, at once; any other through evaluateSteps.
inline bool evaluateStatementSteps(const std::vector<ExpressionStep>& steps, const void* const* locals,
                                   TextStack& scratch, CallArea& results, double& value) {
  using Op = ExpressionStep::Op;
  const std::size_t count = steps.size();
  if (count == 1 || count == 3) {
    const ExpressionStep& first = steps[0];
    if (first.op <= Op::booleanVariable) {
      double number = 0.0;
      std::size_t depth = 0;
      if (count == 1) {
        applyNumberStep(first, &number, depth, locals);
        value = number;
        return true;
      }
      if (steps[2].op == Op::compare && steps[1].op == Op::constant) {
        applyNumberStep(first, &number, depth, locals);
        value = numberSteps::truth(relationHolds(steps[2].relation, number, steps[1].constant));
        return true;
      }
    }
  }
  return evaluateSteps(steps, locals, scratch, results, value);
}

}  // namespace kvn
