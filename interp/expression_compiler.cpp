#include "interp/expression_compiler.h"

#include "interp/interpreter.h"
#include "lang/builtins_callbacks.h"
#include "platform/invariant.h"

namespace kvn {

int ExpressionCompiler::peekCode() const {
  const ScannedToken* scan = peek();
  return scan == nullptr ? tok::end : scan->code;
}

void ExpressionCompiler::advance() {
  const ScannedToken* scan = peek();
  if (scan->isWord || scan->code == tok::stringLiteral || scan->code == tok::realLiteral ||
      scan->code == tok::integerLiteral) {
    lastText_ = &scan->text;
  }
  line_ = scan->endLine;
  position_ = scan->endPos;
}

namespace {

// A step takes no more off a stack than the steps before it left there.
std::size_t changed(std::size_t depth, int change) {
  KAVRIN_INVARIANT(change >= 0 || depth >= static_cast<std::size_t>(-change));
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(depth) + change);
}

}  // namespace

bool ExpressionCompiler::emit(ExpressionStep step, int stackChange, int textChange) {
  depth_ = changed(depth_, stackChange);
  maxDepth_ = std::max(maxDepth_, depth_);
  textDepth_ = changed(textDepth_, textChange);
  maxTextDepth_ = std::max(maxTextDepth_, textDepth_);
  if (textChange != 0 || step.op == ExpressionStep::Op::textConstant) textUsed_ = true;
  step.faultLine = line_;
  step.faultPos = position_;
  steps_.push_back(std::move(step));
  return maxDepth_ <= kMaxExpressionStack && maxTextDepth_ <= kMaxTextStack;
}

bool ExpressionCompiler::compile(ExpressionKind kind, std::int32_t endLine, int endPos, CompiledExpression& out) {
  callsAllowed_ = kind != ExpressionKind::text;
  bool parsed = false;
  switch (kind) {
    case ExpressionKind::numeric: parsed = sum(); break;
    case ExpressionKind::boolean: parsed = truthEquality(); break;
    case ExpressionKind::text: parsed = textSum(); break;
  }
  const std::size_t numbers = kind == ExpressionKind::text ? 0 : 1;
  const std::size_t texts = kind == ExpressionKind::text ? 1 : 0;
  if (!parsed || line_ != endLine || position_ != endPos || depth_ != numbers || textDepth_ != texts) return false;
  // Texts are worked out in one place for every expression running: a
  // call could run another while this one's texts wait there.
  if (!calls_.empty() && textUsed_) return false;
  out.steps = std::move(steps_);
  out.calls = std::move(calls_);
  out.parenDepth = maxParens_;
  // A local read from its own storage holds only in this call, and
  // nothing holds by shape while the levels are not known: the form is then
  // trusted only at this level and generation.
  out.readsByPlace =
      !localWithoutPlace_ && interpreter_.levelShapes_.shapeAt(interpreter_.callDepth) != LevelShapes::kUnknown;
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
  return code == tok::plus || emit(stepOf(ExpressionStep::Op::negate), 0);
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
    const ExpressionStep::Op builtin = builtinOf(*scan);
    if (builtin == ExpressionStep::Op::textLength || builtin == ExpressionStep::Op::textPosition) {
      advance();
      return builtinCall(builtin);
    }
    if (scriptFunctionOf(*scan)) return call_.routine.resultType != ValueType::boolean && scriptCall();
    if (!variableOf(*scan, step) || !isNumericKind(step.type)) return false;
    step.op = numberVariableOf(step.type);
  } else {
    return false;
  }
  advance();
  return emit(step, 1);
}

// ---- calls of script functions ----
// Read as the token path reads them (interp/statements/routine_calls.cpp,
// interp/script_arguments.cpp): the name; for a function with parameters
// `(`, each argument followed by an optional comma, `)`. The checks of
// the call come before its arguments are worked out, each argument is
// converted to its parameter's type as it is stored, and then the routine
// runs.

namespace {

bool callableType(ValueType type) {
  return type == ValueType::real || type == ValueType::integer || type == ValueType::word ||
         type == ValueType::byte || type == ValueType::longint;
}

}  // namespace

// Whether the word names a script function this expression may call: one
// whose header was read, giving a number or a truth value, with numbers
// for parameters, all by value. Into `call_`.
bool ExpressionCompiler::scriptFunctionOf(const ScannedToken& word) {
  Interpreter& in = interpreter_;
  if (!callsAllowed_ || inArguments_) return false;
  if (!in.mayNameRoutine(word.text) || !in.prcTable->findByName(word.text)) return false;
  const PrcRecord& routine = in.prcTable->current();
  if (routine.kind != RoutineKind::script || routine.paramCount < 0) return false;
  if (!callableType(routine.resultType) && routine.resultType != ValueType::boolean) return false;
  auto parameters = in.parameterLists_.of(routine, *in.prmTable, in.routineGeneration_);
  if (!parameters || parameters->size() != static_cast<std::size_t>(routine.paramCount)) return false;
  for (const PrmRecord& parameter : *parameters) {
    if (parameter.byReference != 0 || !callableType(parameter.valueType)) return false;
  }
  call_ = CompiledCall{};
  call_.routine = routine;
  call_.parameters = std::move(parameters);
  return true;
}

bool ExpressionCompiler::scriptCall() {
  CompiledCall call = std::move(call_);
  const auto site = static_cast<int>(calls_.size());
  const std::size_t count = call.parameters->size();
  advance();  // the name
  if (count > 0 && !openCall()) return false;
  call.checksLine = line_;
  call.checksPos = position_;
  ExpressionStep checks = stepOf(ExpressionStep::Op::callChecks);
  checks.site = site;
  if (!emit(checks, 0)) return false;
  inArguments_ = true;
  for (const PrmRecord& parameter : *call.parameters) {
    if (!sum()) return false;
    ExpressionStep store = stepOf(ExpressionStep::Op::storeArgument);
    store.type = parameter.valueType;
    if (!emit(store, 0) || !argumentSeparator()) return false;
  }
  inArguments_ = false;
  if (count > 0 && !closeCall()) return false;
  call.atCall.position = {line_, position_, interpreter_.lineText(line_)};
  call.atCall.token = count > 0 ? tok::closeParen : tok::routineName;
  call.atCall.hasText = true;
  call.atCall.tokenText = *lastText_;
  call.atCall.literal = LiteralNumber{};
  calls_.push_back(std::move(call));
  ExpressionStep step = stepOf(ExpressionStep::Op::callRoutine);
  step.site = site;
  return emit(step, 1 - static_cast<int>(count));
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
  return truthPrimary() && emit(stepOf(ExpressionStep::Op::logicalNot), 0);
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

// A comparison of two numbers or two texts, a BOOLEAN variable, TRUE or
// FALSE.
bool ExpressionCompiler::comparison() {
  const ScannedToken* scan = peek();
  if (scan == nullptr) return false;
  bool numeric = false;
  bool text = false;
  switch (scan->code) {
    case tok::stringLiteral:
      text = true;
      break;
    case tok::integerLiteral:
    case tok::realLiteral:
    case tok::plus:
    case tok::minus:
      numeric = true;
      break;
    case tok::kwTrue:
    case tok::kwFalse:
      advance();
      return emit(stepOf(ExpressionStep::Op::constant, 0, scan->code == tok::kwTrue ? 1.0 : 0.0), 1);
    case tok::unknownIdentifier: {
      if (!scan->isWord) return false;
      const ExpressionStep::Op builtin = builtinOf(*scan);
      if (builtin != ExpressionStep::Op::constant) {
        numeric = builtin != ExpressionStep::Op::copyText;
        text = !numeric;
        break;
      }
      if (scriptFunctionOf(*scan)) {
        if (call_.routine.resultType == ValueType::boolean) return scriptCall();
        numeric = true;  // its call is read as the first operand of the sum
        break;
      }
      ExpressionStep step;
      if (!variableOf(*scan, step)) return false;
      if (isStringKind(step.type)) {
        text = true;
        break;
      }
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
  if (text) {
    if (!textSum()) return false;
    const int relation = peekCode();
    if (!isRelation(relation)) return false;
    advance();
    return textSum() && emit(stepOf(ExpressionStep::Op::compareTexts, relation), 1, -2);
  }
  if (!numeric || !sum()) return false;
  const int relation = peekCode();
  if (!isRelation(relation)) return false;
  advance();
  return sum() && emit(stepOf(ExpressionStep::Op::compare, relation), -1);
}

// ---- texts ----

bool ExpressionCompiler::textSum() {
  if (!textOperand()) return false;
  while (peekCode() == tok::plus) {
    advance();
    if (!textOperand() || !emit(stepOf(ExpressionStep::Op::concatenate), 0, -1)) return false;
  }
  return true;
}

bool ExpressionCompiler::textOperand() {
  const ScannedToken* scan = peek();
  if (scan == nullptr) return false;
  ExpressionStep step;
  if (scan->code == tok::stringLiteral) {
    step.op = ExpressionStep::Op::textConstant;
    step.text = scan->text;
    advance();
    return emit(std::move(step), 0, 1);
  }
  if (!scan->isWord || scan->code != tok::unknownIdentifier) return false;
  const ExpressionStep::Op builtin = builtinOf(*scan);
  if (builtin == ExpressionStep::Op::copyText) {
    advance();
    return builtinCall(builtin);
  }
  if (!variableOf(*scan, step)) return false;
  if (step.type != ValueType::string && step.type != ValueType::pchar && step.type != ValueType::character) {
    return false;
  }
  advance();
  if (step.type == ValueType::string && peekCode() == tok::openBracket) return false;  // one character of it
  step.op = ExpressionStep::Op::textVariable;
  return emit(std::move(step), 0, 1);
}

// ---- pure built-ins ----
// Their arguments are read as the call of a system routine reads them
// (interp/statements/routine_calls.cpp): `(`, each argument followed by
// an optional comma, `)`. A call counts as a level of nesting for the
// parentheses inside it.

bool ExpressionCompiler::openCall() {
  if (peekCode() != tok::openParen) return false;
  advance();
  ++parens_;  // counted where parentheses inside it are: the token path checks its nesting only there
  return true;
}

bool ExpressionCompiler::closeCall() {
  if (peekCode() != tok::closeParen) return false;
  advance();
  --parens_;
  return true;
}

bool ExpressionCompiler::argumentSeparator() {
  if (peekCode() == tok::comma) advance();
  return true;
}

bool ExpressionCompiler::builtinCall(ExpressionStep::Op builtin) {
  using Op = ExpressionStep::Op;
  if (!openCall()) return false;
  switch (builtin) {
    case Op::copyText:
      if (!textSum() || !argumentSeparator() || !sum() || !argumentSeparator() || !sum() || !argumentSeparator()) {
        return false;
      }
      return closeCall() && emit(stepOf(builtin), -2, 0);
    case Op::textLength:
      if (!textSum() || !argumentSeparator()) return false;
      return closeCall() && emit(stepOf(builtin), 1, -1);
    case Op::textPosition:
      if (!textSum() || !argumentSeparator() || !textSum() || !argumentSeparator()) return false;
      return closeCall() && emit(stepOf(builtin), 1, -2);
    default:
      return false;
  }
}

namespace {

struct PureBuiltin {
  SystemCallback callback;
  ExpressionStep::Op op;
  ValueType result;
  std::initializer_list<ValueType> parameters;  // all by value
};

const PureBuiltin kPureBuiltins[] = {
    {builtin::copy, ExpressionStep::Op::copyText, ValueType::string,
     {ValueType::string, ValueType::byte, ValueType::byte}},
    {builtin::length, ExpressionStep::Op::textLength, ValueType::byte, {ValueType::string}},
    {builtin::pos, ExpressionStep::Op::textPosition, ValueType::byte, {ValueType::string, ValueType::string}},
};

bool parametersAre(const ParameterList& list, std::initializer_list<ValueType> types) {
  return std::equal(list.begin(), list.end(), types.begin(), types.end(),
                    [](const PrmRecord& p, ValueType t) { return p.valueType == t && p.byReference == 0; });
}

}  // namespace

// The routine a word names is recognised by its callback and its
// registration (result and parameters), never by its name: a script
// routine or another registration of the name is no pure built-in. The
// compiled form is trusted only while the routine table keeps the
// generation it was compiled against.
ExpressionStep::Op ExpressionCompiler::builtinOf(const ScannedToken& word) {
  Interpreter& in = interpreter_;
  if (!in.mayNameRoutine(word.text) || !in.prcTable->findByName(word.text)) return ExpressionStep::Op::constant;
  const PrcRecord routine = in.prcTable->current();
  if (routine.kind != RoutineKind::system) return ExpressionStep::Op::constant;
  for (const PureBuiltin& pure : kPureBuiltins) {
    if (routine.callback != pure.callback || routine.resultType != pure.result ||
        routine.paramCount != static_cast<std::int16_t>(pure.parameters.size())) {
      continue;
    }
    const auto list = in.parameterLists_.of(routine, *in.prmTable, in.routineGeneration_);
    if (list && parametersAre(*list, pure.parameters)) return pure.op;
  }
  return ExpressionStep::Op::constant;
}

// A variable of the running routine's level is read by its place in the
// level where the level's variables are known, so that the form holds in
// every call of the routine.
bool ExpressionCompiler::variableOf(const ScannedToken& word, ExpressionStep& step) {
  Interpreter& in = interpreter_;
  if (in.mayNameRoutine(word.text) && in.prcTable->findByName(word.text)) return false;
  bool local = true;
  if (!in.variables().findByKey(static_cast<std::int16_t>(in.callDepth), word.text)) {
    if (!in.variables().findByKey(-1, word.text)) return false;
    local = false;
  }
  step.type = in.varTable->current().value.type();
  step.storage = in.varTable->current().value.address();
  if (local) {
    step.place = in.levelShapes_.placeOf(in.callDepth, step.storage);
    if (step.place < 0) localWithoutPlace_ = true;
  }
  return true;
}

}  // namespace kvn
