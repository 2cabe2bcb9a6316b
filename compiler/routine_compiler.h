// The compiler of a routine: reads the routine's body from its text by the
// grammar the text path reads it with (the statements of interp/statements/,
// the expressions of interp/expressions.cpp), with each name given the
// meaning a lookup at the routine's level would give it, and writes the
// routine's program (compiler/program.h).
//
// Only what is certain is compiled. A routine whose constructs do not nest
// properly (every IF with its ENDIF, each loop with its closer, the cases
// of a SWITCH inside it), that scans with an error or runs past its lines
// is not compiled at all. A statement the text path would stop at with a
// script error, or whose names mean what only the run can tell, becomes
// the way back to the text path: the run reads it and what follows from
// the text. A statement the compiler reads but has no instructions for is
// read from its text where it stands, and the program goes on after it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "compiler/program.h"
#include "interp/body_reader.h"
#include "interp/expression_starts.h"
#include "interp/relations.h"
#include "tables/records.h"

namespace kvn {

class Interpreter;

class RoutineCompiler {
 public:
  RoutineCompiler(Interpreter& interpreter, const PrcRecord& routine, const RoutineLines& lines);
  // The routine's program; null when it cannot be compiled.
  std::unique_ptr<Program> compile();

 private:
  // The routine cannot be compiled.
  struct Refused {};
  // The statement being read stops the text path with a script error, or
  // reads what only the run can tell: the text path is to read it.
  struct Unsure {};

  // What a token is to the scanner at the routine's level.
  struct Word {
    int code = -1;
    ValueType type = ValueType::none;  // a variable's; a routine's result
    bool global = false;
    std::int32_t index = -1;  // slot or global
    PrcRecord routine;
  };

  // A number operand while it is compiled: a constant or a register, and
  // what is known of its value: that it is m x 2^scale for a whole m in
  // [-2^bits, 2^bits - 1] (bits -1: nothing known). Arithmetic whose
  // result is known so with at most 39 bits is exact: a 6-byte real holds
  // it as it is, and no rounding is needed.
  struct Number {
    bool constant = false;
    double value = 0.0;
    std::int32_t reg = -1;
    int bits = -1;
    int scale = 0;
  };
  static Number known(double value);
  static int wholeBitsOfType(ValueType type);
  // The bits of a whole number's value, -1 when it is not known whole.
  static int wholeBits(const Number& number) {
    return number.bits >= 0 && number.scale >= 0 ? number.bits + number.scale : -1;
  }

  // ---- tokens (routine_compiler.cpp) ----
  bool readBody();
  void layOutBlock();
  Word classify(std::size_t at);
  Word peek();
  Word next();
  bool peekIs(int code);
  void expect(int code);
  const BodyToken& token(std::size_t at) const { return tokens_[at]; }
  bool atEnd() const { return at_ >= tokens_.size(); }
  std::int32_t placeHere();
  std::int32_t placeOfLast();
  std::int32_t placeOf(const BodyToken& token, int code, const std::string& text);
  std::string literalText(const BodyToken& token) const;
  double literalNumber(const BodyToken& token) const;
  std::int32_t globalIndex(const VarRecord& record);
  bool routineHeaderReady(PrcRecord& routine);
  std::int32_t localSlot(const Name30& name) const;

  // ---- emitting ----
  std::int32_t emit(Op op, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0, std::uint8_t x = 0,
                    std::int32_t place = 0);
  std::int32_t forNext(std::int32_t loop);
  std::int32_t here() const { return static_cast<std::int32_t>(program_->code.size()); }
  void patch(std::int32_t instruction, std::int32_t target) { program_->code[static_cast<std::size_t>(instruction)].a = target; }
  std::int32_t numberRegister();
  std::int32_t textRegister();
  std::int32_t numberConstant(double value);
  std::int32_t textConstant(const std::string& text);
  std::int32_t reg(const Number& operand);
  std::int32_t jumpIfFalse(std::int32_t target, std::int32_t condition) {
    return conditionalJump(target, condition, false);
  }
  std::int32_t jumpIfTrue(std::int32_t target, std::int32_t condition) { return conditionalJump(target, condition, true); }
  std::int32_t conditionalJump(std::int32_t target, std::int32_t condition, bool when);
  bool addedToItself(bool global, std::int32_t index, std::int32_t value, ValueType type, std::int32_t place);

  // ---- statements (statement_compiler.cpp) ----
  enum class Block : std::uint8_t { body, thenBranch, elseBranch, caseBranch };
  void block(Block kind, std::int32_t construct);
  void statements(Block kind, std::int32_t construct, int closer);
  bool endsBlock(Block kind, int code) const;
  void statement(Block kind, std::int32_t construct, int closer);
  void simpleStatement(Block kind, std::int32_t construct, int closer);
  void simpleStatementBody(std::int32_t construct);
  void skipToBlockEnd(Block kind, int closer);
  template <class Reading>
  void header(Reading reading);
  void ifStatement(Block kind, std::int32_t construct);
  void whileStatement(Block kind, std::int32_t construct);
  void forStatement(Block kind, std::int32_t construct);
  void repeatStatement(Block kind, std::int32_t construct);
  void switchStatement(Block kind, std::int32_t construct);
  void loopBody(Block kind, std::int32_t construct, int closer);
  void startLoopHere(std::int32_t construct);
  void continueStatement(std::int32_t construct);
  void returnValue();
  void assignment(const Word& target);
  void declarations();
  void writeStatement(bool newLine);
  void readStatement(bool line);
  void store(ValueType type, bool global, std::int32_t index);
  bool appendToItself(bool global, std::int32_t index);
  std::int32_t newConstruct(Construct::Kind kind, std::int32_t parent);
  std::int32_t newStatement(std::int32_t construct);
  int loopsAround(std::int32_t construct) const;
  std::int32_t innermostLoop(std::int32_t construct) const;

  // ---- expressions (expression_compiler.cpp) ----
  Number numericExpression();
  Number numericTerm();
  struct NumericOperator {
    int token;
    Op op;
    Op withConstant;
  };
  Number numericChain(std::span<const NumericOperator> operators, Number (RoutineCompiler::*operand)());
  Number numericPower();
  Number numericSigned();
  Number numericFactor();
  Number numericPrimary();
  Number arithmetic(Op op, Op constantOp, const Number& left, const Number& right, std::int32_t place);
  std::int32_t textExpression();
  std::int32_t textOperand();
  std::int32_t truthExpression();
  std::int32_t orChain();
  std::int32_t xorTerm();
  std::int32_t andTerm();
  std::int32_t truthChain(int keyword, Op op, std::int32_t (RoutineCompiler::*operand)());
  std::int32_t notFactor();
  std::int32_t truthPrimary();
  std::int32_t comparison();
  std::int32_t pointerOperand();
  bool startsKind(ExpressionStart literal, bool (*ofKind)(ValueType));
  bool startsNumeric();
  bool startsText();
  bool startsPointer();
  bool startsAnyExpression();
  // A value of the type, as an assignment, an argument or a result reads
  // it, in a register of its kind (texts: a text register).
  std::int32_t valueOfType(ValueType type);
  // Calls inside expressions: the routine name was read; the result is
  // left where `result` instructions read it.
  std::int32_t invoke(const Word& routine);
  void scriptCall(const PrcRecord& routine);
  static bool harmless(const Instruction& instruction);
  static bool leavesVariablesAlone(const Instruction& instruction);
  std::int32_t libraryCall(const PrcRecord& routine);
  static constexpr std::int32_t kNoBuiltin = -2;
  std::int32_t builtinInPlace(const CallSite& site);
  void fileProcedure(const PrcRecord& routine);
  std::int32_t functionNumber(ValueType type);

  Interpreter& interpreter_;
  PrcRecord routine_;
  RoutineLines lines_;
  std::unique_ptr<Program> program_;
  std::vector<BodyToken> tokens_;
  std::size_t at_ = 0;
  // The scanner as reading the tokens read so far leaves it.
  const BodyToken* last_ = nullptr;
  int lastCode_ = 0;
  std::string lastText_;
  // The place made last and the token it is after.
  const BodyToken* placedToken_ = nullptr;
  std::int32_t placed_ = -1;
  // The routine's variables visible so far: slot by name.
  std::map<std::string, std::int32_t> locals_;
  int liveSlots_ = 0;
  // Registers in use (stack-wise) and the most used.
  std::int32_t numbers_ = 0;
  std::int32_t texts_ = 0;
  // A statement is read whole but has something the program cannot do:
  // it is read from its text instead.
  bool fromText_ = false;
  std::map<std::string, std::int32_t> globalIndexes_;
  std::map<std::string, std::int32_t> textConstants_;
  std::map<std::string, std::int32_t> placeTexts_;
  // By loop construct: where its next pass is tested, where CONTINUE goes.
  std::map<std::int32_t, std::int32_t> loopResumes_;
  // By loop construct: the jumps to patch at its end (a REPEAT's: to its
  // test), and a FOR's first body instruction.
  std::map<std::int32_t, std::vector<std::int32_t>> loopExits_;
  std::map<std::int32_t, std::int32_t> loopBodies_;
  std::map<std::int32_t, std::vector<std::int32_t>> loopContinues_;  // a WHILE's CONTINUE jumps, to its test
  std::int32_t declaredFirst_ = -1;  // the first slot the statement declares
  std::int32_t statementStart_ = 0;  // the first instruction of the simple statement being compiled
};

}  // namespace kvn
