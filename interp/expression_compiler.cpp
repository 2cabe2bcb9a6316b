#include "interp/expression_compiler.h"

#include "interp/interpreter.h"

namespace kvn {

int ExpressionCompiler::peekCode() const {
  const ScannedToken* scan = peek();
  return scan == nullptr ? tok::end : scan->code;
}

void ExpressionCompiler::advance() {
  const ScannedToken* scan = peek();
  line_ = scan->endLine;
  position_ = scan->endPos;
}

bool ExpressionCompiler::emit(ExpressionStep step, int stackChange) {
  if (stackChange > 0) {
    ++depth_;
    if (depth_ > maxDepth_) maxDepth_ = depth_;
  } else if (stackChange < 0) {
    --depth_;
  }
  steps_.push_back(step);
  return maxDepth_ <= kMaxExpressionStack;
}

bool ExpressionCompiler::compile(ExpressionKind kind, std::int32_t endLine, int endPos, CompiledExpression& out) {
  const bool parsed = kind == ExpressionKind::numeric ? sum() : truthEquality();
  if (!parsed || line_ != endLine || position_ != endPos || depth_ != 1) return false;
  out.steps = std::move(steps_);
  out.parenDepth = maxParens_;
  return true;
}

// ---- numbers ----

bool ExpressionCompiler::sum() {
  if (!term()) return false;
  for (;;) {
    const int code = peekCode();
    if (code != tok::plus && code != tok::minus) return true;
    advance();
    if (!term() || !emitOp(code == tok::plus ? ExpressionStep::Op::add : ExpressionStep::Op::subtract)) return false;
  }
}

bool ExpressionCompiler::term() {
  if (!power()) return false;
  for (;;) {
    ExpressionStep::Op op = ExpressionStep::Op::multiply;
    switch (peekCode()) {
      case tok::star: op = ExpressionStep::Op::multiply; break;
      case tok::slash: op = ExpressionStep::Op::divide; break;
      case tok::percent: op = ExpressionStep::Op::remainder; break;
      default: return true;
    }
    advance();
    if (!power() || !emitOp(op)) return false;
  }
}

bool ExpressionCompiler::power() {
  if (!signedFactor()) return false;
  if (peekCode() != tok::kwPower) return true;
  advance();
  return signedFactor() && emitOp(ExpressionStep::Op::power);
}

bool ExpressionCompiler::signedFactor() {
  const int code = peekCode();
  if (code != tok::plus && code != tok::minus) return factor();
  advance();
  if (!factor()) return false;
  return code == tok::plus || emit(ExpressionStep{ExpressionStep::Op::negate}, 0);
}

bool ExpressionCompiler::factor() {
  if (peekCode() != tok::openParen) return primary();
  advance();
  if (++parens_ > maxParens_) maxParens_ = parens_;
  if (!sum() || peekCode() != tok::closeParen) return false;
  advance();
  --parens_;
  return true;
}

bool ExpressionCompiler::primary() {
  const ScannedToken* scan = peek();
  if (scan == nullptr) return false;
  ExpressionStep step;
  if (scan->code == tok::integerLiteral || scan->code == tok::realLiteral) {
    if (!scan->hasNumber) return false;
    step.constant = scan->number;
  } else if (scan->isWord && scan->code == tok::unknownIdentifier) {
    if (!variableOf(*scan, step.type, step.storage) || !isNumericKind(step.type)) return false;
    step.op = ExpressionStep::Op::numberVariable;
  } else {
    return false;
  }
  advance();
  return emit(step, 1);
}

// ---- truth values ----

bool ExpressionCompiler::truthEquality() {
  if (!orChain()) return false;
  const int code = peekCode();
  if (code != tok::equal && code != tok::notEqual) return true;
  advance();
  return orChain() &&
         emitOp(code == tok::equal ? ExpressionStep::Op::sameTruth : ExpressionStep::Op::differentTruth);
}

bool ExpressionCompiler::orChain() {
  if (!xorChain()) return false;
  while (peekCode() == tok::kwOr) {
    advance();
    if (!xorChain() || !emitOp(ExpressionStep::Op::logicalOr)) return false;
  }
  return true;
}

bool ExpressionCompiler::xorChain() {
  if (!andChain()) return false;
  while (peekCode() == tok::kwXor) {
    advance();
    if (!andChain() || !emitOp(ExpressionStep::Op::logicalXor)) return false;
  }
  return true;
}

bool ExpressionCompiler::andChain() {
  if (!notFactor()) return false;
  while (peekCode() == tok::kwAnd) {
    advance();
    if (!notFactor() || !emitOp(ExpressionStep::Op::logicalAnd)) return false;
  }
  return true;
}

bool ExpressionCompiler::notFactor() {
  if (peekCode() != tok::kwNot) return truthPrimary();
  advance();
  return truthPrimary() && emit(ExpressionStep{ExpressionStep::Op::logicalNot}, 0);
}

bool ExpressionCompiler::truthPrimary() {
  if (peekCode() != tok::openParen) return comparison();
  advance();
  if (++parens_ > maxParens_) maxParens_ = parens_;
  if (!truthEquality() || peekCode() != tok::closeParen) return false;
  advance();
  --parens_;
  return true;
}

namespace {

bool isRelation(int code) {
  return code == tok::equal || code == tok::notEqual || code == tok::less || code == tok::greater ||
         code == tok::lessEqual || code == tok::greaterEqual;
}

}  // namespace

// A comparison of two numbers, a BOOLEAN variable, TRUE or FALSE.
bool ExpressionCompiler::comparison() {
  const ScannedToken* scan = peek();
  if (scan == nullptr) return false;
  bool numeric = false;
  switch (scan->code) {
    case tok::integerLiteral:
    case tok::realLiteral:
    case tok::plus:
    case tok::minus:
      numeric = true;
      break;
    case tok::kwTrue:
    case tok::kwFalse:
      advance();
      return emit(ExpressionStep{ExpressionStep::Op::constant, 0, ValueType::none, scan->code == tok::kwTrue ? 1.0 : 0.0}, 1);
    case tok::unknownIdentifier: {
      if (!scan->isWord) return false;
      ExpressionStep step;
      if (!variableOf(*scan, step.type, step.storage)) return false;
      if (step.type == ValueType::boolean) {
        step.op = ExpressionStep::Op::booleanVariable;
        advance();
        return emit(step, 1);
      }
      if (!isNumericKind(step.type)) return false;
      numeric = true;
      break;
    }
    default:
      return false;
  }
  if (!numeric || !sum()) return false;
  const int relation = peekCode();
  if (!isRelation(relation)) return false;
  advance();
  return sum() && emit(ExpressionStep{ExpressionStep::Op::compare, relation}, -1);
}

bool ExpressionCompiler::variableOf(const ScannedToken& word, ValueType& type, const void*& storage) {
  Interpreter& in = interpreter_;
  if (in.mayNameRoutine(word.text) && in.prcTable->findByName(word.text)) return false;
  if (!in.varTable->findByKey(static_cast<std::int16_t>(in.callDepth), word.text) &&
      !in.varTable->findByKey(-1, word.text)) {
    return false;
  }
  type = in.varTable->current().value.type();
  storage = in.varTable->current().value.address();
  return true;
}

}  // namespace kvn
