// An expression worked out once from its tokens: a short postfix program
// of constants, variable storage and operators that gives the value the
// token path gives, or tells that it would fault (the token path is then
// run again to raise the error as it always does).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interp/scanner_mark.h"
#include "lang/value_type.h"

namespace kvn {

enum class ExpressionKind : std::uint8_t { numeric, boolean };

struct ExpressionStep {
  enum class Op : std::uint8_t {
    constant,         // push `constant`
    numberVariable,   // push the number in `storage` of `type`
    booleanVariable,  // push 1 or 0 for the BOOLEAN in `storage`
    add,
    subtract,
    multiply,
    divide,
    remainder,
    power,
    negate,
    compare,  // two numbers -> 1 or 0 by the relational token `relation`
    logicalAnd,
    logicalOr,
    logicalXor,
    logicalNot,
    sameTruth,       // `=` between two truth values
    differentTruth,  // `<>` between two truth values
  };
  Op op = Op::constant;
  int relation = 0;
  ValueType type = ValueType::none;
  double constant = 0.0;
  const void* storage = nullptr;
};

// The program's value, every number rounded where the token path rounds
// it; false where a step would fault.
bool evaluateSteps(const std::vector<ExpressionStep>& steps, double& value);

// The deepest value stack a program may use.
inline constexpr std::size_t kMaxExpressionStack = 64;

struct CompiledExpression {
  enum class State : std::uint8_t { unknown, compiled, refused };
  State state = State::unknown;
  int recompilations = 0;
  std::vector<ExpressionStep> steps;
  int parenDepth = 0;  // the deepest nesting of parentheses

  // The tables the variable references were resolved against.
  std::uint64_t variableGeneration = 0;
  std::uint64_t routineGeneration = 0;
  int callDepth = 0;

  // What the token path leaves behind: the scan position after the last
  // token read and that token.
  ScannerMark end;
};

}  // namespace kvn
