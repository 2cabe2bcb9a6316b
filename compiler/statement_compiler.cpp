// The compiler's statements: blocks and constructs, each read as the
// statement loop and the handlers of interp/statements/ read them.
#include "compiler/routine_compiler.h"
#include "interp/interpreter.h"
#include "interp/tokens.h"
#include "interp/type_keywords.h"
#include "interp/value_reading.h"
#include "platform/invariant.h"
#include "platform/limits.h"

namespace kvn {
namespace {

// A keyword that closes or continues a construct: out of its place it
// makes the routine's constructs nest otherwise than the text path reads
// them.
bool isStructural(int code) {
  switch (code) {
    case tok::kwElse: case tok::kwEndif: case tok::kwWend: case tok::kwEndfor: case tok::kwUntil:
    case tok::kwCase: case tok::kwEndcase: case tok::kwEndswitch:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- constructs and statements known to the program ----

std::int32_t RoutineCompiler::newConstruct(Construct::Kind kind, std::int32_t parent) {
  Construct construct;
  construct.kind = kind;
  construct.parent = parent;
  construct.loopsOutside = loopsAround(parent);
  construct.liveSlots = liveSlots_;
  program_->constructs.push_back(construct);
  return static_cast<std::int32_t>(program_->constructs.size() - 1);
}

// The routine's loops open at a statement inside `construct`.
int RoutineCompiler::loopsAround(std::int32_t construct) const {
  int loops = 0;
  for (std::int32_t c = construct; c >= 0; c = program_->constructs[static_cast<std::size_t>(c)].parent) {
    if (program_->constructs[static_cast<std::size_t>(c)].isLoop()) ++loops;
  }
  return loops;
}

std::int32_t RoutineCompiler::innermostLoop(std::int32_t construct) const {
  for (std::int32_t c = construct; c >= 0; c = program_->constructs[static_cast<std::size_t>(c)].parent) {
    if (program_->constructs[static_cast<std::size_t>(c)].isLoop()) return c;
  }
  return -1;
}

// A statement starting at the scan position: where the text path stands
// before reading it.
std::int32_t RoutineCompiler::newStatement(std::int32_t construct) {
  StatementStart start;
  if (last_ == nullptr) {
    start.line = routine_.startLine;
    start.pos = routine_.startPosition;
  } else {
    start.line = last_->line;
    start.pos = last_->end;
  }
  start.construct = construct;
  start.liveSlots = liveSlots_;
  start.before = placeHere();
  program_->statements.push_back(start);
  return static_cast<std::int32_t>(program_->statements.size() - 1);
}

// ---- blocks ----

bool RoutineCompiler::endsBlock(Block kind, int code) const {
  switch (kind) {
    case Block::thenBranch: return code == tok::kwElse || code == tok::kwEndif;
    case Block::elseBranch: return code == tok::kwEndif;
    case Block::caseBranch: return code == tok::kwEndcase;
    case Block::body: return false;
  }
  return false;
}

// Statements up to the end of the block of `kind` (its stop keyword, or
// for the routine's own block its END keyword, left unread) or, in a
// loop's body, up to the loop's closer `closer`.
void RoutineCompiler::statements(Block kind, std::int32_t construct, int closer) {
  for (;;) {
    if (atEnd()) throw Refused{};
    const int code = token(at_).code;
    if (closer != 0 ? code == closer : endsBlock(kind, code)) return;
    if (kind == Block::body && closer == 0 && code == tok::kwEndproc) return;
    statement(kind, construct, closer);
  }
}

void RoutineCompiler::block(Block kind, std::int32_t construct) {
  statements(kind, construct, 0);
  if (kind != Block::body) return;
  next();  // the routine's END
  emit(Op::endRoutine);
}

void RoutineCompiler::statement(Block kind, std::int32_t construct, int closer) {
  const int code = token(at_).code;
  switch (code) {
    case tok::kwIf: ifStatement(kind, construct); return;
    case tok::kwWhile: whileStatement(kind, construct); return;
    case tok::kwFor: forStatement(kind, construct); return;
    case tok::kwRepeat: repeatStatement(kind, construct); return;
    case tok::kwSwitch: switchStatement(kind, construct); return;
    case tok::kwEndproc:
      next();
      emit(Op::endRoutine);
      return;
    default:
      if (isStructural(code)) throw Refused{};
      simpleStatement(kind, construct, closer);
  }
}

// A statement that is no construct. One the text path would stop at with
// a script error, or that only the run can read, is left to the text
// path, which takes over there; the program goes on at the end of the
// block, where other paths may arrive. One that the program cannot run is
// read from its text where it stands.
void RoutineCompiler::simpleStatement(Block kind, std::int32_t construct, int closer) {
  const std::size_t startToken = at_;
  const BodyToken* startLast = last_;
  const int startCode = lastCode_;
  const std::string startText = lastText_;
  const std::int32_t statement = newStatement(construct);
  const std::size_t codeSize = program_->code.size();
  statementStart_ = here();
  const std::int32_t numbers = numbers_;
  const std::int32_t texts = texts_;
  const std::map<std::string, std::int32_t> locals = locals_;
  const int live = liveSlots_;
  const std::size_t slots = program_->slots.size();
  const auto callSites = program_->calls.size();
  fromText_ = false;
  declaredFirst_ = -1;
  try {
    simpleStatementBody(construct);
  } catch (const Unsure&) {
    program_->code.resize(codeSize);
    program_->calls.resize(callSites);
    numbers_ = numbers;
    texts_ = texts;
    locals_ = locals;
    liveSlots_ = live;
    program_->slots.resize(slots);
    at_ = startToken;
    last_ = startLast;
    lastCode_ = startCode;
    lastText_ = startText;
    emit(Op::leave, statement);
    skipToBlockEnd(kind, closer);
    return;
  }
  numbers_ = numbers;
  texts_ = texts;
  if (!fromText_) return;
  program_->code.resize(codeSize);
  program_->calls.resize(callSites);
  StatementStart& start = program_->statements[static_cast<std::size_t>(statement)];
  start.endLine = last_->line;
  start.endPos = last_->end;
  if (declaredFirst_ >= 0) {
    start.firstDeclared = declaredFirst_;
    start.declaredCount = static_cast<std::int32_t>(program_->slots.size()) - declaredFirst_;
    for (std::size_t i = static_cast<std::size_t>(declaredFirst_); i < program_->slots.size(); ++i) {
      program_->slots[i].textStored = true;
    }
  }
  emit(Op::fromText, statement);
}

void RoutineCompiler::simpleStatementBody(std::int32_t construct) {
  const Word first = next();
  switch (first.code) {
    case tok::semicolon:
      return;
    case tok::localVariable:
    case tok::globalVariable:
      assignment(first);
      return;
    case tok::routineName:
      if (first.routine.name == routine_.name && peekIs(tok::assign)) {
        next();
        returnValue();
        if (peekIs(tok::semicolon)) next();
      } else {
        invoke(first);
      }
      return;
    case tok::kwReturn: {
      const std::int32_t start = here();
      returnValue();
      Instruction& last = program_->code.back();
      const int type = here() > start ? typeOffset(last.op, Op::setResultReal) : -1;
      if (type >= 0 && last.place == placeHere()) {
        last.op = static_cast<Op>(static_cast<int>(Op::returnWithReal) + type);
      } else {
        emit(Op::endRoutine);
      }
      return;
    }
    case tok::kwContinue: continueStatement(construct); return;
    case tok::kwLocal:
      // A block anywhere but in the routine's own block runs more than
      // once or not at all: what it adds is the run's to tell.
      if (construct >= 0) throw Unsure{};
      declarations();
      return;
    case tok::kwWrite: writeStatement(false); return;
    case tok::kwWriteln:
      if (peekIs(tok::semicolon)) {
        next();
        emit(Op::writeNewLine, 0, 0, 0, 0, placeHere());
        return;
      }
      writeStatement(true);
      return;
    case tok::kwRead: readStatement(false); return;
    case tok::kwReadln: readStatement(true); return;
    default:
      // GLOBAL blocks, unknown names, anything no statement begins with.
      throw Unsure{};
  }
}

// After a statement left to the text path: on to the end of the block,
// over constructs nested whole.
void RoutineCompiler::skipToBlockEnd(Block kind, int closer) {
  std::vector<int> open;
  next();  // the statement's first token
  for (;;) {
    if (atEnd()) throw Refused{};
    const int code = token(at_).code;
    if (open.empty()) {
      if (closer != 0 ? code == closer : endsBlock(kind, code)) return;
      if (kind == Block::body && closer == 0 && code == tok::kwEndproc) return;
      if (isStructural(code)) throw Refused{};
    }
    switch (code) {
      case tok::kwIf: case tok::kwWhile: case tok::kwFor: case tok::kwRepeat: case tok::kwSwitch:
        open.push_back(code);
        break;
      case tok::kwElse:
        if (open.back() != tok::kwIf && open.back() != tok::kwSwitch) throw Refused{};
        break;
      case tok::kwEndif:
        if (open.back() != tok::kwIf) throw Refused{};
        open.pop_back();
        break;
      case tok::kwWend:
      case tok::kwEndfor:
      case tok::kwUntil: {
        const int opener = code == tok::kwWend ? tok::kwWhile : code == tok::kwEndfor ? tok::kwFor : tok::kwRepeat;
        if (open.back() != opener) throw Refused{};
        open.pop_back();
        break;
      }
      case tok::kwCase:
      case tok::kwEndcase:
        if (open.back() != tok::kwSwitch) throw Refused{};
        break;
      case tok::kwEndswitch:
        if (open.back() != tok::kwSwitch) throw Refused{};
        open.pop_back();
        break;
      default:
        break;
    }
    next();
  }
}

// ---- constructs ----

// A construct's own words (a condition, a FOR header, a selector, a case
// value) that the text path would stop at leave the routine uncompiled.
template <class Reading>
void RoutineCompiler::header(Reading reading) {
  fromText_ = false;
  try {
    reading();
  } catch (const Unsure&) {
    throw Refused{};
  }
  if (fromText_) throw Refused{};  // no piece of a construct can be read from its text
}

void RoutineCompiler::ifStatement(Block kind, std::int32_t construct) {
  (void)kind;
  next();
  std::int32_t condition = 0;
  header([&] { condition = truthExpression(); });
  if (peekIs(tok::kwThen)) next();
  if (peekIs(tok::kwBegin)) next();
  const std::int32_t skipThen = jumpIfFalse(0, condition);
  numbers_ = condition;
  statements(Block::thenBranch, newConstruct(Construct::Kind::thenBranch, construct), 0);
  if (next().code == tok::kwElse) {
    const std::int32_t skipElse = emit(Op::jump);
    patch(skipThen, here());
    statements(Block::elseBranch, newConstruct(Construct::Kind::elseBranch, construct), 0);
    if (next().code != tok::kwEndif) throw Refused{};
    patch(skipElse, here());
    return;
  }
  patch(skipThen, here());
}

// A loop's body: the statements up to its closer, which is read.
void RoutineCompiler::loopBody(Block kind, std::int32_t construct, int closer) {
  statements(kind, construct, closer);
  next();
  Construct& loop = program_->constructs[static_cast<std::size_t>(construct)];
  loop.endLine = last_->line;
  loop.endPos = last_->end;
}

void RoutineCompiler::startLoopHere(std::int32_t construct) {
  Construct& loop = program_->constructs[static_cast<std::size_t>(construct)];
  loop.startLine = last_->line;
  loop.startPos = last_->end;
}

// The condition, read before the body, runs after it: the loop is entered
// by a jump to the test, and each pass ends with the test's jump back.
void RoutineCompiler::whileStatement(Block kind, std::int32_t construct) {
  next();
  const std::int32_t loop = newConstruct(Construct::Kind::whileLoop, construct);
  startLoopHere(loop);
  const std::int32_t conditionStart = here();
  std::int32_t condition = 0;
  header([&] { condition = truthExpression(); });
  const std::vector<Instruction> test(program_->code.begin() + conditionStart, program_->code.end());
  program_->code.resize(static_cast<std::size_t>(conditionStart));
  const std::int32_t enter = emit(Op::jump);
  const std::int32_t body = here();
  numbers_ = condition;
  loopBody(kind, loop, tok::kwWend);
  const std::int32_t testAt = here();
  patch(enter, testAt);
  loopResumes_[loop] = testAt;
  for (const std::int32_t jump : loopContinues_[loop]) patch(jump, testAt);
  program_->code.insert(program_->code.end(), test.begin(), test.end());
  jumpIfTrue(body, condition);
  numbers_ = condition;
  for (const std::int32_t exit : loopExits_[loop]) patch(exit, here());
}

void RoutineCompiler::forStatement(Block kind, std::int32_t construct) {
  next();
  const std::int32_t numbers = numbers_;
  std::int32_t loop = -1;
  header([&] {
    const Word variable = next();
    if (variable.code != tok::localVariable && variable.code != tok::globalVariable) throw Unsure{};
    if (!isNumericKind(variable.type)) throw Unsure{};
    expect(tok::assign);
    loop = newConstruct(Construct::Kind::forLoop, construct);
    {
      Construct& c = program_->constructs[static_cast<std::size_t>(loop)];
      c.globalVariable = variable.global;
      c.variable = variable.index;
      c.variableType = variable.type;
    }
    const Number start = numericExpression();
    emit(typedOp(variable.global ? Op::storeGlobalReal : Op::storeLocalReal, variable.type), variable.index, reg(start), 0,
         static_cast<std::uint8_t>(variable.type), placeHere());
    numbers_ = numbers;
    const int direction = next().code;
    if (direction != tok::kwTo && direction != tok::kwDownto) throw Unsure{};
    const std::int32_t limit = numberRegister();
    const std::int32_t step = numberRegister();
    const Number limitValue = numericExpression();
    emit(Op::move, limit, reg(limitValue));
    numbers_ = step + 1;
    int stepBits = 1;
    if (peekIs(tok::kwStep)) {
      next();
      const Number stepValue = numericExpression();
      stepBits = stepValue.constant ? wholeBits(stepValue) : -1;
      emit(Op::move, step, reg(stepValue));
      numbers_ = step + 1;
    } else {
      emit(Op::number, step, numberConstant(direction == tok::kwTo ? 1.0 : -1.0));
    }
    Construct& c = program_->constructs[static_cast<std::size_t>(loop)];
    c.limitRegister = limit;
    c.stepRegister = step;
    // A whole-number variable stepped by a whole constant of at most 31
    // bits: each sum is exact.
    c.wholeSteps = wholeBitsOfType(c.variableType) >= 0 && stepBits >= 0 && stepBits <= 31;
  });
  startLoopHere(loop);
  const std::int32_t enter = emit(Op::forEnter, 0, loop);
  const std::int32_t body = here();
  loopBodies_[loop] = body;
  loopBody(kind, loop, tok::kwEndfor);
  loopResumes_[loop] = forNext(loop);
  patch(enter, here());
  for (const std::int32_t exit : loopExits_[loop]) patch(exit, here());
  numbers_ = numbers;
}

// A FOR loop's step and test, back to its body while the test holds.
std::int32_t RoutineCompiler::forNext(std::int32_t loop) {
  const Construct& header = program_->constructs[static_cast<std::size_t>(loop)];
  KAVRIN_INVARIANT(header.stepRegister == header.limitRegister + 1);
  return emit(typedOp(header.wholeSteps ? Op::forNextWholeReal : Op::forNextReal, header.variableType),
              loopBodies_.at(loop), header.variable, header.limitRegister, header.globalVariable ? 1 : 0, placeHere());
}

void RoutineCompiler::repeatStatement(Block kind, std::int32_t construct) {
  next();
  const std::int32_t loop = newConstruct(Construct::Kind::repeatLoop, construct);
  startLoopHere(loop);
  const std::int32_t body = here();
  loopBody(kind, loop, tok::kwUntil);
  const std::int32_t test = here();
  loopResumes_[loop] = test;
  for (const std::int32_t jump : loopExits_[loop]) patch(jump, test);
  std::int32_t condition = 0;
  header([&] { condition = truthExpression(); });
  jumpIfFalse(body, condition);
  numbers_ = condition;
}

// CONTINUE goes on with the next pass of the innermost loop: a WHILE's
// test, a FOR's step and test, a REPEAT's UNTIL.
void RoutineCompiler::continueStatement(std::int32_t construct) {
  const std::int32_t loop = innermostLoop(construct);
  if (loop < 0) throw Unsure{};
  switch (program_->constructs[static_cast<std::size_t>(loop)].kind) {
    case Construct::Kind::whileLoop:
      loopContinues_[loop].push_back(emit(Op::jump));
      return;
    case Construct::Kind::forLoop:
      forNext(loop);
      loopExits_[loop].push_back(emit(Op::jump));
      return;
    default:
      loopExits_[loop].push_back(emit(Op::jump));
      return;
  }
}

void RoutineCompiler::switchStatement(Block kind, std::int32_t construct) {
  (void)kind;
  next();
  const std::int32_t numbers = numbers_;
  const std::int32_t texts = texts_;
  bool numeric = false;
  std::int32_t selector = 0;
  header([&] {
    if (startsNumeric()) {
      numeric = true;
      selector = numberRegister();
      emit(Op::move, selector, reg(numericExpression()));
      numbers_ = selector + 1;
    } else if (startsText()) {
      selector = textExpression();
      texts_ = selector + 1;
    } else {
      throw Unsure{};
    }
  });
  if (peekIs(tok::kwOf)) next();
  std::vector<std::int32_t> toEnd;
  for (;;) {
    if (atEnd()) throw Refused{};
    const int part = token(at_).code;
    if (part == tok::kwCase) {
      next();
      std::int32_t matches = 0;
      header([&] {
        if (numeric) {
          const Number value = numericExpression();
          matches = reg(value);
          emit(Op::compare, matches, selector, matches, static_cast<std::uint8_t>(tok::equal));
        } else {
          const std::int32_t value = textExpression();
          matches = numberRegister();
          emit(Op::compareTexts, matches, selector, value, static_cast<std::uint8_t>(tok::equal));
          texts_ = value;
        }
        expect(tok::colon);
      });
      const std::int32_t skip = jumpIfFalse(0, matches);
      numbers_ = numeric ? selector + 1 : numbers;
      statements(Block::caseBranch, newConstruct(Construct::Kind::caseBranch, construct), 0);
      next();  // ENDCASE
      toEnd.push_back(emit(Op::jump));
      patch(skip, here());
    } else if (part == tok::kwElse) {
      next();
      statements(Block::caseBranch, newConstruct(Construct::Kind::caseBranch, construct), 0);
      next();  // ENDCASE
      toEnd.push_back(emit(Op::jump));
    } else if (part == tok::kwEndswitch) {
      next();
      // No case matched and there is no ELSE: the text path reads the
      // ENDSWITCH where it expects the next CASE.
      emit(Op::raise, static_cast<std::int32_t>(ScriptError::tokenExpected), placeHere(), textConstant("CASE"));
      break;
    } else {
      throw Refused{};
    }
  }
  for (const std::int32_t jump : toEnd) patch(jump, here());
  numbers_ = numbers;
  texts_ = texts;
}


// ---- simple statements ----

void RoutineCompiler::assignment(const Word& target) {
  expect(tok::assign);
  if (target.type == ValueType::text) return;  // nothing is read: what follows is the next statement
  store(target.type, target.global, target.index);
  if (peekIs(tok::semicolon)) next();
}

// Reads a value of the target's type and stores it as an assignment does.
void RoutineCompiler::store(ValueType type, bool global, std::int32_t index) {
  if (type == ValueType::pchar && appendToItself(global, index)) return;
  const std::int32_t value = valueOfType(type);
  const std::int32_t place = placeHere();
  if (isNumericKind(type) && addedToItself(global, index, value, type, place)) return;
  if (isStringKind(type)) {
    emit(global ? Op::storeGlobalText : Op::storeLocalText, index, value, 0, static_cast<std::uint8_t>(type), place);
  } else {
    emit(typedOp(global ? Op::storeGlobalReal : Op::storeLocalReal, type), index, value, 0, static_cast<std::uint8_t>(type),
         place);
  }
}

// `V := V + constant` and `V := V + E` for a numeric local V, where E
// stores nothing and calls nothing (so nothing between V's reading and
// the addition can change V): the reading, the sum and the store in one
// instruction. Whole numbers are summed exactly, as the addition was
// found to be; a REAL's sum is rounded.
bool RoutineCompiler::addedToItself(bool global, std::int32_t index, std::int32_t value, ValueType type,
                                    std::int32_t place) {
  if (global || type == ValueType::boolean || type == ValueType::pointer) return false;
  std::vector<Instruction>& code = program_->code;
  if (code.empty()) return false;
  const bool whole = type != ValueType::real;
  const Instruction last = code.back();
  const Op addConstant = whole ? Op::addExactConstant : Op::addConstant;
  const Op subtractConstant = whole ? Op::subtractExactConstant : Op::subtractConstant;
  const Op addRegister = whole ? Op::addExact : Op::add;
  if (last.a != value || last.b != value) return false;
  const Op loadOp = typedOp(Op::loadLocalReal, type);
  const auto first = static_cast<std::size_t>(statementStart_);
  if ((last.op == addConstant || last.op == subtractConstant) && code.size() >= first + 2) {
    const Instruction& load = code[code.size() - 2];
    if (load.op != loadOp || load.a != value || load.b != index) return false;
    double constant = program_->numbers[static_cast<std::size_t>(last.c)];
    if (last.op == subtractConstant) constant = -constant;
    code.pop_back();
    Instruction& fused = code.back();
    fused.op = typedOp(Op::addConstantToLocalReal, type);
    fused.a = index;
    fused.b = 0;
    fused.c = numberConstant(constant);
    fused.place = place;
    return true;
  }
  if (last.op != addRegister) return false;
  // The load of V opens the expression: everything after it, up to the
  // addition, must leave V alone and keep to registers above V's.
  for (std::size_t at = code.size() - 1; at-- > first;) {
    const Instruction& load = code[at];
    if (load.op == loadOp && load.a == value && load.b == index) {
      for (std::size_t between = at + 1; between + 1 < code.size(); ++between) {
        if (!leavesVariablesAlone(code[between]) || code[between].a == value) return false;
      }
      code.pop_back();
      code.erase(code.begin() + static_cast<std::ptrdiff_t>(at));
      Instruction fused;
      fused.op = typedOp(Op::addToLocalReal, type);
      fused.a = index;
      fused.b = last.c;
      fused.place = place;
      code.push_back(fused);
      return true;
    }
    if (!leavesVariablesAlone(load)) return false;
  }
  return false;
}

// `V := V + text {+ text}` for a PCHAR V: V's text grows in place, which
// comes to what storing the whole text does: nothing after V reads V.
bool RoutineCompiler::appendToItself(bool global, std::int32_t index) {
  const Word first = peek();
  if (first.code != (global ? tok::globalVariable : tok::localVariable) || first.index != index) return false;
  // The texts added must not read V: literals, and variables of no PCHAR.
  std::size_t at = at_ + 1;
  bool any = false;
  while (at + 1 < tokens_.size() && classify(at).code == tok::plus) {
    const Word part = classify(at + 1);
    const bool literal = part.code == tok::stringLiteral;
    const bool variable = (part.code == tok::localVariable || part.code == tok::globalVariable) &&
                          (part.type == ValueType::string || part.type == ValueType::character);
    if (!literal && !variable) return false;
    if (variable && part.type == ValueType::string && at + 2 < tokens_.size() &&
        classify(at + 2).code == tok::openBracket) {
      return false;
    }
    any = true;
    at += 2;
  }
  if (!any) return false;
  next();
  while (peekIs(tok::plus)) {
    next();
    const std::int32_t part = textOperand();
    emit(global ? Op::appendGlobalPchar : Op::appendLocalPchar, index, part);
    texts_ = part;
  }
  return true;
}

// A function's result set by RETURN or by assigning to its name: read as
// the routine's result type has it (a procedure's reads nothing).
void RoutineCompiler::returnValue() {
  const ValueType type = routine_.resultType;
  if (type == ValueType::none || type == ValueType::text) return;
  const std::int32_t value = valueOfType(type);
  const std::int32_t place = placeHere();
  emit(isStringKind(type) ? Op::setResultText : typedOp(Op::setResultReal, type), 0, value, 0,
       static_cast<std::uint8_t>(type), place);
}

// A declaration block in the routine's own block: each local's storage,
// its initial value, then the local added to the level.
void RoutineCompiler::declarations() {
  while (!peekIs(tok::kwEndvar)) {
    const Word name = next();
    if (name.code != tok::unknownIdentifier && name.code != tok::globalVariable) throw Unsure{};
    const std::string key = std::string(last_->word).substr(0, limits::nameLength);
    expect(tok::colon);
    if (peekIs(tok::kwArray)) throw Unsure{};
    const ValueType type = typeOfKeyword(next().code);
    if (type == ValueType::none) throw Unsure{};
    Slot slot;
    slot.name.assign(key);
    slot.type = type;
    const auto index = static_cast<std::int32_t>(program_->slots.size());
    if (declaredFirst_ < 0) declaredFirst_ = index;
    program_->slots.push_back(slot);
    if (type == ValueType::text) fromText_ = true;
    // The storage cleared before an initial value is stored, or by the
    // declaration itself (x: 1 a number's cell, 2 any other).
    std::uint8_t clears = isStringKind(type) || type == ValueType::text ? 2 : 1;
    if (peekIs(tok::equal)) {
      next();
      emit(Op::clearLocal, index);
      clears = 0;
      if (type == ValueType::text) {
        textExpression();
        fromText_ = true;
      } else {
        store(type, false, index);
      }
    }
    emit(Op::declareLocal, index, 0, 0, clears, placeHere());
    locals_[key] = index;
    ++liveSlots_;
    if (peekIs(tok::semicolon)) next();
  }
  next();
}

// WRITE and WRITELN: the items, each a number or a text with an optional
// width that holds for the items after it too, to the console; to a TEXT
// file every number is written in full, whatever width it is given.
void RoutineCompiler::writeStatement(bool newLine) {
  expect(tok::openParen);
  const Word first = peek();
  bool toFile = false;
  std::int32_t file = 0;
  std::int32_t fileFlags = 0;
  if ((first.code == tok::localVariable || first.code == tok::globalVariable) && isFileKind(first.type)) {
    next();
    if (first.type != ValueType::text) throw Unsure{};
    toFile = true;
    file = first.index;
    fileFlags = first.global ? 1 : 0;
  }
  std::int32_t width = -1;
  const std::int32_t widthRegister = numberRegister();
  do {
    const std::int32_t numbers = numbers_;
    const std::int32_t texts = texts_;
    const bool number = startsNumeric();
    if (!number && !startsText()) {
      if (startsAnyExpression()) throw Unsure{};
    } else {
      const std::int32_t value = number ? reg(numericExpression()) : textExpression();
      if (peekIs(tok::colon)) {
        next();
        emit(Op::move, widthRegister, reg(numericExpression()));
        width = widthRegister;
      }
      if (toFile) {
        emit(number ? Op::writeNumberToFile : Op::writeTextToFile, file, value, fileFlags, 0, placeHere());
      } else {
        emit(number ? Op::writeNumber : Op::writeText, 0, value, width, 0, placeHere());
      }
    }
    numbers_ = numbers;
    texts_ = texts;
    if (peekIs(tok::comma)) next();
  } while (startsAnyExpression());
  // The line's end is written before the ")" is read.
  if (newLine) {
    if (toFile) {
      emit(Op::writeNewLineToFile, file, 0, fileFlags, 0, placeHere());
    } else {
      emit(Op::writeNewLine, 0, 0, 0, 0, placeHere());
    }
  }
  expect(tok::closeParen);
  if (peekIs(tok::semicolon)) next();
}

// READ reads one value from standard input; READLN one from standard
// input or a TEXT file, then passes over the rest of the line.
void RoutineCompiler::readStatement(bool line) {
  expect(tok::openParen);
  auto readInto = [&](std::int32_t file, std::int32_t flags) {
    const Word target = next();
    if (target.code != tok::localVariable && target.code != tok::globalVariable) throw Unsure{};
    if (!readsValue(target.type)) throw Unsure{};
    emit(Op::read, target.index, file, flags | (target.global ? 1 : 0), static_cast<std::uint8_t>(target.type),
         placeHere());
  };
  const Word first = peek();
  const bool file = (first.code == tok::localVariable || first.code == tok::globalVariable) && isFileKind(first.type);
  if (!line) {
    if (!file) readInto(-1, 0);
  } else if (file) {
    next();
    if (first.type == ValueType::text) {
      if (peekIs(tok::comma)) next();
      readInto(first.index, 4 | (first.global ? 2 : 0));
    }
  } else {
    readInto(-1, 4);
  }
  expect(tok::closeParen);
  if (peekIs(tok::semicolon)) next();
}

}  // namespace kvn
