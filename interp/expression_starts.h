// What the first token of an expression tells of it, the same for the run
// (interp/expressions.cpp) and for `kavrin --check`
// (interp/statement_check.cpp): a numeric literal, `(` or a sign begins a
// number by itself, a string literal a text, NIL a pointer; a variable or a
// routine begins an expression of the type it holds or gives.
#pragma once

#include "interp/tokens.h"

namespace kvn {

enum class ExpressionStart : unsigned char { number, text, pointer, named, none };

inline ExpressionStart expressionStart(int code) {
  switch (code) {
    case tok::integerLiteral:
    case tok::realLiteral:
    case tok::openParen:
    case tok::plus:
    case tok::minus:
      return ExpressionStart::number;
    case tok::stringLiteral: return ExpressionStart::text;
    case tok::kwNil: return ExpressionStart::pointer;
    case tok::localVariable:
    case tok::globalVariable:
    case tok::routineName:
      return ExpressionStart::named;
    default: return ExpressionStart::none;
  }
}

// Whether an expression can begin with the token (NIL is not read as one
// where any expression may stand).
inline bool beginsExpression(int code) {
  const ExpressionStart start = expressionStart(code);
  return start != ExpressionStart::none && start != ExpressionStart::pointer;
}

// Whether the token is one of the six relational operators.
inline bool isRelationalOperator(int code) {
  switch (code) {
    case tok::equal:
    case tok::notEqual:
    case tok::less:
    case tok::greater:
    case tok::lessEqual:
    case tok::greaterEqual:
      return true;
    default: return false;
  }
}

}  // namespace kvn
