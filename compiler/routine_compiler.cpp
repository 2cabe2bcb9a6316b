// The compiler's reading of the routine's tokens and the meaning of each
// name, and what it writes into the program besides instructions:
// places, constants, globals, registers. The statements are in
// compiler/statement_compiler.cpp, the expressions in
// compiler/expression_compiler.cpp.
#include "compiler/routine_compiler.h"

#include "interp/check_scope.h"
#include "interp/interpreter.h"
#include "interp/lexical_items.h"
#include "interp/tokens.h"
#include "lang/number_text.h"
#include "platform/limits.h"

namespace kvn {

RoutineCompiler::RoutineCompiler(Interpreter& interpreter, const PrcRecord& routine, const RoutineLines& lines)
    : interpreter_(interpreter), routine_(routine), lines_(lines) {}

std::unique_ptr<Program> RoutineCompiler::compile() {
  program_ = std::make_unique<Program>();
  program_->routineName = routine_.name;
  program_->resultType = routine_.resultType;
  program_->routineIndex = routine_.routineIndex;
  program_->places.push_back(Place{});  // place 0: nowhere in particular
  // The parameters, as a call binds them: one slot each, the later of two
  // of one name holding the name.
  const std::shared_ptr<const ParameterList> parameters =
      interpreter_.parameterLists_.of(routine_, *interpreter_.prmTable, interpreter_.routineGeneration_);
  for (const PrmRecord& parameter : *parameters) {
    if (parameter.valueType == ValueType::none || parameter.valueType == ValueType::text) return nullptr;
    Slot slot;
    slot.name = parameter.name;
    slot.type = parameter.valueType;
    slot.byReference = parameter.byReference != 0;
    slot.parameter = true;
    const auto index = static_cast<std::int32_t>(program_->slots.size());
    program_->slots.push_back(slot);
    locals_[std::string(parameter.name.view())] = index;
  }
  program_->parameterCount = static_cast<int>(program_->slots.size());
  program_->distinctParameters = static_cast<int>(locals_.size());
  liveSlots_ = program_->parameterCount;
  if (!readBody()) return nullptr;
  // Looking names up must leave the records the run's lookups left.
  const VarRecord variableRecord = interpreter_.varTable->current();
  const PrcRecord routineRecord = interpreter_.prcTable->current();
  const PrmRecord parameterRecord = interpreter_.prmTable->current();
  bool compiled = true;
  try {
    block(Block::body, -1);
  } catch (const Refused&) {
    compiled = false;
  }
  interpreter_.varTable->current() = variableRecord;
  interpreter_.prcTable->current() = routineRecord;
  interpreter_.prmTable->current() = parameterRecord;
  if (!compiled) return nullptr;
  program_->loopResume.resize(program_->constructs.size(), -1);
  for (const auto& [construct, at] : loopResumes_) program_->loopResume[static_cast<std::size_t>(construct)] = at;
  layOutBlock();
  return std::move(program_);
}

// Where each variable's storage lies in a call's storage: a by-reference
// parameter has none (its argument's is used), nor has a variable the
// text path declared (the table's is).
void RoutineCompiler::layOutBlock() {
  for (Slot& slot : program_->slots) {
    if (slot.byReference || slot.textStored) {
      slot.cell = -1;
    } else if (slot.type == ValueType::pchar) {
      slot.cell = program_->pchars++;
    } else if (slot.type == ValueType::string) {
      slot.cell = program_->cells;
      program_->cells += (limits::stringLength + 1) / 8;
    } else {
      slot.cell = program_->cells++;
    }
  }
  const auto addresses = static_cast<std::int32_t>(program_->slots.size());
  const std::int32_t pcharCells = kPcharCells;
  program_->frameCells = addresses + program_->cells + program_->pchars * pcharCells;
  for (std::size_t s = 0; s < program_->slots.size(); ++s) {
    const Slot& slot = program_->slots[s];
    if (slot.cell < 0) continue;
    const std::int32_t at = slot.type == ValueType::pchar ? addresses + program_->cells + slot.cell * pcharCells
                                                          : addresses + slot.cell;
    program_->storedSlots.emplace_back(static_cast<std::int32_t>(s), at);
  }
}

// The body's tokens, from where the header ends to the routine's last
// line; false where the text does not scan cleanly.
bool RoutineCompiler::readBody() {
  if (routine_.startLine < 1 || routine_.startLine > lines_.lastLine) return false;
  Interpreter& interpreter = interpreter_;
  BodyReader reader([&interpreter](std::int32_t n) { return interpreter.lineText(n); },
                    RoutineLines{lines_.name, routine_.startLine, lines_.lastLine}, routine_.startPosition);
  BodyToken token;
  while (reader.next(token)) tokens_.push_back(token);
  return !reader.failed();
}

// ---- tokens ----

RoutineCompiler::Word RoutineCompiler::classify(std::size_t at) {
  Word word;
  if (at >= tokens_.size()) throw Refused{};  // the routine runs past its lines
  const BodyToken& t = tokens_[at];
  if (!t.isWord) {
    const char first = t.text.empty() ? ' ' : t.text.front();
    if (first == '"' || first == '\'') {
      word.code = tok::stringLiteral;
    } else if (lexical::isDigit(first)) {
      bool real = false;
      int pos = 1;
      lexical::readNumber(t.text, pos, real);
      word.code = real ? tok::realLiteral : tok::integerLiteral;
    } else if (lexical::startsOperator(first)) {
      int pos = 1;
      word.code = lexical::readOperator(t.text, pos);
    } else {
      word.code = lexical::singleCharacterToken(first);
    }
    return word;
  }
  if (t.code >= 0) {
    word.code = t.code;
    return word;
  }
  const std::string_view name = std::string_view(t.word).substr(0, limits::nameLength);
  PrcTable& routines = *interpreter_.prcTable;
  if (routines.findByName(name)) {
    word.code = tok::routineName;
    word.routine = routines.current();
    word.type = word.routine.resultType;
    return word;
  }
  if (const std::int32_t slot = localSlot(Name30(name)); slot >= 0) {
    word.code = tok::localVariable;
    word.index = slot;
    word.type = program_->slots[static_cast<std::size_t>(slot)].type;
    return word;
  }
  VarTable& variables = *interpreter_.varTable;
  if (variables.findByKey(-1, name)) {
    word.code = tok::globalVariable;
    word.global = true;
    word.type = variables.current().value.type();
    word.index = globalIndex(variables.current());
    return word;
  }
  word.code = tok::unknownIdentifier;
  return word;
}

std::int32_t RoutineCompiler::localSlot(const Name30& name) const {
  const auto found = locals_.find(std::string(name.view()));
  return found == locals_.end() ? -1 : found->second;
}

RoutineCompiler::Word RoutineCompiler::peek() { return classify(at_); }

RoutineCompiler::Word RoutineCompiler::next() {
  Word word = classify(at_);
  const BodyToken& t = tokens_[at_++];
  last_ = &t;
  lastCode_ = word.code;
  if (t.isWord) {
    lastText_ = t.word;
  } else if (word.code == tok::stringLiteral) {
    lastText_ = literalText(t);
  } else if (word.code == tok::integerLiteral || word.code == tok::realLiteral) {
    lastText_ = std::string(t.text);
  }
  return word;
}

bool RoutineCompiler::peekIs(int code) { return !atEnd() && classify(at_).code == code; }

void RoutineCompiler::expect(int code) {
  if (next().code != code) throw Unsure{};
}

std::string RoutineCompiler::literalText(const BodyToken& t) const {
  std::string text;
  int pos = 1;
  lexical::readString(t.text, pos, text);
  return text;
}

// The value of a number literal; one that does not convert stops the text
// path with a script error.
double RoutineCompiler::literalNumber(const BodyToken& t) const {
  double value = 0.0;
  std::size_t bad = 0;
  if (!parseNumberText(t.text, false, value, bad)) throw Unsure{};
  return value;
}

// A routine's header read, where the text path reads it at its first
// call; false where reading it would stop with a script error, which only
// the run may report, when the run comes to it.
bool RoutineCompiler::routineHeaderReady(PrcRecord& routine) {
  if (routine.paramCount != -1) return true;
  if (routine.kind != RoutineKind::script && routine.kind != RoutineKind::external) return false;
  RoutineShape shape;
  shape.kind = routine.kind;
  Interpreter& interpreter = interpreter_;
  if (!readRoutineHeader([&interpreter](std::int32_t n) { return interpreter.lineText(n); }, interpreter_.lineCount,
                         shape, routine.startLine)) {
    return false;
  }
  // Certain to read: read it now, as the first call would.
  if (!interpreter_.prcTable->findByName(routine.name.view())) return false;
  interpreter_.parseHeader();
  interpreter_.prcTable->findByName(routine.name.view());
  routine = interpreter_.prcTable->current();
  return routine.paramCount != -1;
}

// ---- places ----

std::int32_t RoutineCompiler::placeOf(const BodyToken& t, int code, const std::string& text) {
  Place place;
  place.line = t.line;
  place.pos = t.end;
  place.token = code;
  const auto found = placeTexts_.find(text);
  if (found != placeTexts_.end()) {
    place.text = found->second;
  } else {
    place.text = static_cast<std::int32_t>(program_->placeTexts.size());
    program_->placeTexts.push_back(text);
    placeTexts_.emplace(text, place.text);
  }
  program_->places.push_back(place);
  return static_cast<std::int32_t>(program_->places.size() - 1);
}

// The place after the token read last.
std::int32_t RoutineCompiler::placeHere() {
  if (last_ == placedToken_ && placed_ >= 0) return placed_;
  placedToken_ = last_;
  placed_ = placeOfLast();
  return placed_;
}

std::int32_t RoutineCompiler::placeOfLast() {
  if (last_ == nullptr) {
    Place place;
    place.line = routine_.startLine;
    place.pos = routine_.startPosition;
    program_->places.push_back(place);
    return static_cast<std::int32_t>(program_->places.size() - 1);
  }
  return placeOf(*last_, lastCode_, lastText_);
}

// ---- what the program holds ----

std::int32_t RoutineCompiler::emit(Op op, std::int32_t a, std::int32_t b, std::int32_t c, std::uint8_t x,
                                   std::int32_t place) {
  if (place == 0) place = placeHere();
  Instruction instruction;
  instruction.op = op;
  instruction.x = x;
  instruction.a = a;
  instruction.b = b;
  instruction.c = c;
  instruction.place = place;
  program_->code.push_back(instruction);
  return static_cast<std::int32_t>(program_->code.size() - 1);
}

std::int32_t RoutineCompiler::numberRegister() {
  const std::int32_t reg = numbers_++;
  if (numbers_ > program_->numberRegisters) program_->numberRegisters = numbers_;
  return reg;
}

std::int32_t RoutineCompiler::textRegister() {
  const std::int32_t reg = texts_++;
  if (texts_ > program_->textRegisters) program_->textRegisters = texts_;
  return reg;
}

std::int32_t RoutineCompiler::numberConstant(double value) {
  program_->numbers.push_back(value);
  return static_cast<std::int32_t>(program_->numbers.size() - 1);
}

std::int32_t RoutineCompiler::textConstant(const std::string& text) {
  const auto found = textConstants_.find(text);
  if (found != textConstants_.end()) return found->second;
  program_->texts.push_back(text);
  const auto index = static_cast<std::int32_t>(program_->texts.size() - 1);
  textConstants_.emplace(text, index);
  return index;
}

// A jump taken when the truth value in `condition` is false; a comparison
// made just before into that register becomes part of the jump.
// A comparison made just before into `condition` becomes part of the jump,
// and so does the load of a local it compares with a constant.
std::int32_t RoutineCompiler::conditionalJump(std::int32_t target, std::int32_t condition, bool when) {
  std::vector<Instruction>& code = program_->code;
  if (!code.empty()) {
    Instruction& last = code.back();
    if ((last.op == Op::compare || last.op == Op::compareConstant) && last.a == condition) {
      if (last.op == Op::compareConstant && code.size() >= 2) {
        const Instruction& load = code[code.size() - 2];
        const int type = typeOffset(load.op, Op::loadLocalReal);
        if (type >= 0 && load.a == last.b) {
          Instruction fused = last;
          fused.op = static_cast<Op>(static_cast<int>(when ? Op::jumpWhenLocalConstantReal : Op::jumpUnlessLocalConstantReal) + type);
          fused.a = target;
          fused.b = load.b;
          code.pop_back();
          code.back() = fused;
          return here() - 1;
        }
      }
      if (last.op == Op::compare) {
        last.op = when ? Op::jumpWhen : Op::jumpUnless;
      } else {
        last.op = when ? Op::jumpWhenConstant : Op::jumpUnlessConstant;
      }
      last.a = target;
      return here() - 1;
    }
  }
  return emit(when ? Op::jumpIfTrue : Op::jumpIfFalse, target, condition);
}

// The operand in a register: a constant is loaded into a new one.
std::int32_t RoutineCompiler::reg(const Number& operand) {
  if (!operand.constant) return operand.reg;
  const std::int32_t r = numberRegister();
  emit(Op::number, r, numberConstant(operand.value));
  return r;
}

std::int32_t RoutineCompiler::globalIndex(const VarRecord& record) {
  const std::string key(record.name.view());
  const auto found = globalIndexes_.find(key);
  if (found != globalIndexes_.end()) return found->second;
  GlobalRef global;
  global.name = record.name;
  global.type = record.value.type();
  global.address = record.value.address();
  program_->globals.push_back(global);
  const auto index = static_cast<std::int32_t>(program_->globals.size() - 1);
  globalIndexes_.emplace(key, index);
  return index;
}

}  // namespace kvn
