// Compiles the expression that starts at a scan position from the scans
// the token cache remembers for it, after the token path has read it once.
// The grammar is the token path's (interp/expressions.cpp), restricted to
// what cannot act on anything: number and string literals, variables, the
// arithmetic, relational, logical and `+` text operators, parentheses, TRUE
// and FALSE, calls of the pure built-ins copy, length and pos, and, in
// numeric and truth-valued expressions, calls of script functions that
// take numbers and give a number or a truth value. Anything else (other
// routine calls, pointers, indexed strings, a scan not remembered)
// refuses.
#pragma once

#include <cstdint>
#include <vector>

#include "interp/compiled_expression.h"
#include "interp/token_cache.h"

namespace kvn {

class Interpreter;

class ExpressionCompiler {
 public:
  ExpressionCompiler(Interpreter& interpreter, const TokenCache& scans, std::int32_t line, int position)
      : interpreter_(interpreter), scans_(scans), line_(line), position_(position) {}

  // The steps of the expression of `kind`; false when it cannot be
  // compiled or does not end at (endLine, endPos) as the token path did.
  bool compile(ExpressionKind kind, std::int32_t endLine, int endPos, CompiledExpression& out);

 private:
  const ScannedToken* peek() const { return scans_.find(line_, position_); }
  int peekCode() const;
  void advance();
  // `stackChange` and `textChange`: what the step does to the depth of
  // the number and the text stack.
  bool emit(ExpressionStep step, int stackChange, int textChange = 0);
  bool emitOp(ExpressionStep::Op op) { return emit(stepOf(op), -1); }

  bool sum();
  bool term();
  bool power();
  bool signedFactor();
  bool factor();
  bool primary();
  bool truthEquality();
  bool orChain();
  bool xorChain();
  bool andChain();
  bool notFactor();
  bool truthPrimary();
  bool comparison();
  bool textSum();
  bool textOperand();
  // A call of the pure built-in a word names, with its arguments.
  bool builtinCall(ExpressionStep::Op builtin);
  bool openCall();
  bool closeCall();
  bool argumentSeparator();
  bool scriptFunctionOf(const ScannedToken& word);
  bool scriptCall();
  // Which pure built-in the word names where it is read (length, pos:
  // numbers; copy: a text); Op::constant when it names none of them.
  ExpressionStep::Op builtinOf(const ScannedToken& word);
  // The variable a word names where it is read, as the scanner finds it,
  // into the step's type, storage and place; false for a routine or an
  // unknown name.
  bool variableOf(const ScannedToken& word, ExpressionStep& step);

  Interpreter& interpreter_;
  const TokenCache& scans_;
  std::int32_t line_;
  int position_;
  std::vector<ExpressionStep> steps_;
  std::size_t depth_ = 0;
  std::size_t maxDepth_ = 0;
  std::size_t textDepth_ = 0;
  std::size_t maxTextDepth_ = 0;
  int parens_ = 0;
  int maxParens_ = 0;
  bool localWithoutPlace_ = false;
  bool textUsed_ = false;
  bool callsAllowed_ = false;
  bool inArguments_ = false;  // of a script function: calls there are read by the token path
  const std::string* lastText_ = nullptr;  // of the last word or literal read
  CompiledCall call_;  // the call a word was found to name
  std::vector<CompiledCall> calls_;
};

}  // namespace kvn
