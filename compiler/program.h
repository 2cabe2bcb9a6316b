// The compiled form of one script routine: a program of register
// instructions that does what reading the routine's text token by token
// does, and what it needs to stand in for that reading.
//
// Registers hold numbers (every numeric value, truth values as 1 and 0,
// pointers) or texts; each call of a program has its own window of each.
// Variables are slots of the call's frame (the routine's parameters, then
// the locals its declaration blocks add, in that order) or globals, held
// by the address of their storage. Every instruction knows its place: the
// scan position the text path stands at when the instruction's work is
// done there, and the token read last, so that a fault, a script error or
// the way back to the text path comes out where reading the text puts it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interp/back_off.h"
#include "tables/pchar_storage.h"
#include "tables/records.h"
#include "tables/value_type.h"

namespace kvn {

// The instructions, in one list from which the enumeration, the machine's
// dispatch table and the listing's names are made. Unless said otherwise,
// a is the destination register and b, c the operand registers.
#define KAVRIN_NUMBER_TYPES(X) X(Real) X(Integer) X(Word) X(Byte) X(Longint) X(Boolean) X(Pointer)
#define KAVRIN_TYPED(X, family) \
  X(family##Real) X(family##Integer) X(family##Word) X(family##Byte) X(family##Longint) X(family##Boolean) X(family##Pointer)
#define KAVRIN_INSTRUCTIONS(X)                                                                          \
  /* numbers */                                                                                         \
  X(number)           /* b: constant */                                                                \
  KAVRIN_TYPED(X, loadLocal)   /* b: slot */                                                           \
  KAVRIN_TYPED(X, loadGlobal)  /* b: global */                                                         \
  X(add) X(subtract) X(multiply) X(divide) X(remainder) X(power)                                      \
  X(addConstant) X(subtractConstant) X(multiplyConstant) X(divideConstant) X(remainderConstant)       \
  /* ... c: constant */                                                                                \
  /* whole numbers whose result a 6-byte real holds exactly: no rounding */                            \
  X(addExact) X(subtractExact) X(multiplyExact) X(remainderWhole)                                      \
  X(addExactConstant) X(subtractExactConstant) X(multiplyExactConstant) X(remainderWholeConstant)      \
  X(negate)                                                                                             \
  X(compare)          /* x: relation */                                                                \
  X(compareConstant)  /* c: constant, x: relation */                                                   \
  X(both) X(either) X(exclusive) X(invert) X(sameTruth) X(otherTruth)                                  \
  /* texts: a is a text register */                                                                    \
  X(text)             /* b: text constant */                                                           \
  X(loadLocalText)    /* b: slot, x: type (STRING, PCHAR, CHAR) */                                      \
  X(loadGlobalText)                                                                                     \
  X(indexLocalString) /* b: slot, c: index register */                                                 \
  X(indexGlobalString)                                                                                  \
  X(concatenate)      /* a += b */                                                                     \
  X(compareTexts)     /* a: number register, b, c: text registers, x: relation */                       \
  /* stores: a is a slot or a global, b the register */                                                \
  KAVRIN_TYPED(X, storeLocal)                                                                           \
  KAVRIN_TYPED(X, storeGlobal)                                                                          \
  X(storeLocalText) X(storeGlobalText) /* x: type (STRING, PCHAR, CHAR) */                             \
  X(appendLocalPchar) X(appendGlobalPchar) /* a PCHAR's own text grows by text register b */          \
  /* a local of the type and what is added to it, in one: V := V + constant c, V := V + register b */  \
  KAVRIN_TYPED(X, addConstantToLocal)                                                                   \
  KAVRIN_TYPED(X, addToLocal)                                                                           \
  X(clearLocal)       /* a: slot: new, cleared storage (a declaration) */                               \
  X(declareLocal)     /* a: slot: the declared local is now one of the level's variables (x: cleared first) */ \
  /* control: a is the target */                                                                       \
  X(jump)                                                                                               \
  X(jumpIfFalse)      /* b: register */                                                                \
  X(jumpUnless)       /* the relation x of registers b and c does not hold */                           \
  X(jumpUnlessConstant) /* ... of register b and constant c */                                         \
  X(jumpIfTrue)       /* b: register */                                                                \
  X(jumpWhen)         /* the relation x of registers b and c holds */                                  \
  X(jumpWhenConstant) /* ... of register b and constant c */                                           \
  /* the relation x of local b (of the type) and constant c holds, or does not: to a */                \
  KAVRIN_TYPED(X, jumpUnlessLocalConstant)                                                              \
  KAVRIN_TYPED(X, jumpWhenLocalConstant)                                                                \
  X(forEnter)         /* b: loop; to a when the first test fails */                                    \
  KAVRIN_TYPED(X, forNext)  /* b: the variable (x 1: a global), c: limit, c + 1: step; back to a while the test holds */ \
  KAVRIN_TYPED(X, forNextWhole) /* the same, the step a whole number: the sum needs no rounding */      \
  /* calls */                                                                                          \
  X(checkDepth)       /* a call is about to be made: one more would be too deep */                     \
  X(call)             /* a: call site of a script routine */                                           \
  X(callLibrary)      /* a: call site of a registered function */                                      \
  KAVRIN_TYPED(X, result)     /* the number a function left, of the type */                             \
  X(resultText)       /* a: text register, x: type */                                                  \
  KAVRIN_TYPED(X, setResult)  /* b: register: the running function's result, of the type */             \
  X(setResultText)    /* b: text register, x: type */                                                  \
  KAVRIN_TYPED(X, returnWith) /* setResult, then endRoutine: RETURN with a value */                       \
  X(endRoutine)                                                                                         \
  /* built-in functions run in place: their result slot is set too */                                  \
  X(textLength)       /* a = length of text b (as a STRING holds it) */                                 \
  X(textCopy)         /* text a = copy(text a, register b, register c) */                              \
  X(textPosition)     /* a = pos(text b, text c) */                                                    \
  X(character)        /* text a = chr(register b) */                                                   \
  X(characterCode)    /* a = ord(text b) */                                                            \
  X(mathematics)      /* a = function x of register b (compiler/mathematics.h) */                       \
  /* console output */                                                                                 \
  X(writeNumber)      /* b: register, c: width register or -1 */                                       \
  X(writeText)        /* b: text register, c: width register or -1 */                                  \
  X(writeNewLine)                                                                                       \
  /* TEXT files: a is the file's variable, c & 1 when it is a global */                                \
  X(writeNumberToFile) X(writeTextToFile) /* b: register */                                            \
  X(writeNewLineToFile)                                                                                 \
  /* READ and READLN: a: variable, x: its type; b: file variable or -1 for standard input; */          \
  /* c: 1 the variable is a global, 2 the file is, 4 the rest of the line is passed over */            \
  X(read)                                                                                               \
  /* the text path */                                                                                  \
  X(fromText)         /* a: statement: read and run it from its text, then go on */                     \
  X(leave)            /* a: statement: the text path takes over from there */                          \
  X(raise)            /* a: script error number, b: place, c: text constant */                         \
  /* register moves */                                                                                 \
  X(move)             /* a = b */                                                                      \
  KAVRIN_TYPED(X, convert)    /* a = b stored by the rules of the type (an argument's) */              \
  X(checkChar)        /* a: text register that must hold exactly one character */                       \
  /* file procedures */                                                                                \
  X(stepLocal) X(stepGlobal) /* inc and dec: a: variable, b: amount or -1, c: 1 to go down; x: type */  \
  X(endOfLocalFile) X(endOfGlobalFile) /* eof: a: TEXT variable */

enum class Op : std::uint8_t {
#define KAVRIN_OP_NAME(name) name,
  KAVRIN_INSTRUCTIONS(KAVRIN_OP_NAME)
#undef KAVRIN_OP_NAME
};

// The type of a typed instruction of `family`, -1 when it is none of it.
inline int typeOffset(Op op, Op family) {
  const int offset = static_cast<int>(op) - static_cast<int>(family);
  return offset >= 0 && offset < 7 ? offset : -1;
}

// The instruction of a family of typed ones (loadLocalReal ...
// loadLocalPointer) for a variable of the type: numbers, BOOLEAN, POINTER.
inline Op typedOp(Op family, ValueType type) {
  int offset = 0;
  switch (type) {
    case ValueType::real: offset = 0; break;
    case ValueType::integer: offset = 1; break;
    case ValueType::word: offset = 2; break;
    case ValueType::byte: offset = 3; break;
    case ValueType::longint: offset = 4; break;
    case ValueType::boolean: offset = 5; break;
    default: offset = 6; break;
  }
  return static_cast<Op>(static_cast<int>(family) + offset);
}

struct Instruction {
  Op op = Op::jump;
  std::uint8_t x = 0;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  std::int32_t place = 0;  // index into Program::places
  // Where the machine's handler of `op` is: set when the program is
  // compiled (ProgramMachine::thread), so that each handler goes to the
  // next one's straight from the instruction.
  const void* handler = nullptr;
};

// Where the text path stands after an instruction's work: the line, the
// scan position after the token read last, that token's code and the text
// the scanner holds (the last word or literal read).
struct Place {
  std::int32_t line = 0;
  int pos = 0;
  int token = 0;
  std::int32_t text = -1;  // index into Program::placeTexts, -1 for none
};

// A construct open around a statement: a loop or a branch (a block of the
// text path), with the construct around it.
struct Construct {
  enum class Kind : std::uint8_t { whileLoop, forLoop, repeatLoop, thenBranch, elseBranch, caseBranch };
  Kind kind = Kind::whileLoop;
  std::int32_t parent = -1;
  int loopsOutside = 0;  // the routine's loops open around it
  int liveSlots = 0;     // the level's variables at its start
  // Loops: where each pass starts and the place after the closing keyword.
  std::int32_t startLine = 0;
  int startPos = 0;
  std::int32_t endLine = 0;
  int endPos = 0;
  // FOR: the variable (a slot, or a global), and the registers of limit and step.
  bool globalVariable = false;
  std::int32_t variable = 0;
  ValueType variableType = ValueType::none;
  std::int32_t limitRegister = 0;
  std::int32_t stepRegister = 0;
  bool wholeSteps = false;  // a whole-number variable stepped by a small whole number

  bool isLoop() const { return kind == Kind::whileLoop || kind == Kind::forLoop || kind == Kind::repeatLoop; }
};

// A statement the text path may be asked to read: where it starts and the
// innermost construct around it (-1: the routine's own block).
struct StatementStart {
  std::int32_t line = 0;
  int pos = 0;
  std::int32_t construct = -1;
  int liveSlots = 0;  // the level's variables there
  std::int32_t endLine = 0;  // fromText: where reading it ends
  int endPos = 0;
  std::int32_t firstDeclared = -1;  // fromText of a declaration block: its first slot
  std::int32_t declaredCount = 0;
  std::int32_t before = 0;  // the place of the token read before it
};

// One of the routine's variables.
struct Slot {
  Name30 name;
  ValueType type = ValueType::none;
  bool byReference = false;  // a parameter bound to its argument's storage
  bool parameter = false;
  bool textStored = false;   // declared by the text path (a TEXT, or a block read from text)
  std::int32_t cell = 0;     // where its storage lies among the call's cells or PCHARs; -1: none
};

struct GlobalRef {
  Name30 name;
  ValueType type = ValueType::none;
  void* address = nullptr;
};

// Where an argument of a call comes from.
struct ArgumentSource {
  enum class Kind : std::uint8_t { number, text, localVariable, globalVariable };
  // How a compiled call binds it: the kind, and a number by its type.
  enum class Binding : std::uint8_t { local, global, text, real, integer, word, longint, pointer, boolean, byte };
  Kind kind = Kind::number;
  std::int32_t index = 0;  // register, slot or global
  ValueType type = ValueType::none;  // the parameter's
  Binding binding = Binding::real;

  static Binding bindingOf(Kind kind, ValueType type) {
    switch (kind) {
      case Kind::localVariable: return Binding::local;
      case Kind::globalVariable: return Binding::global;
      case Kind::text: return Binding::text;
      case Kind::number: break;
    }
    switch (type) {
      case ValueType::real: return Binding::real;
      case ValueType::integer: return Binding::integer;
      case ValueType::word: return Binding::word;
      case ValueType::longint: return Binding::longint;
      case ValueType::pointer: return Binding::pointer;
      case ValueType::boolean: return Binding::boolean;
      default: return Binding::byte;
    }
  }
};

struct CompiledRoutine;

struct CallSite {
  PrcRecord record;  // the routine called, its header read
  // Once the routine has a program: its entry among the compiled routines.
  mutable CompiledRoutine* compiled = nullptr;
  Name30 routine;
  std::int32_t routineIndex = -1;  // the compiled routines' index (script routines)
  SystemCallback callback = nullptr;
  ValueType resultType = ValueType::none;
  std::vector<ArgumentSource> arguments;
  std::int32_t argumentBase = 0;  // library calls: the first text register the arguments take
};

// The cells a PCHAR's storage takes.
inline constexpr std::int32_t kPcharCells = static_cast<std::int32_t>((sizeof(PcharStorage) + 7) / 8);

struct Program {
  // The routine compiled: what its call frame holds.
  Name30 routineName;
  ValueType resultType = ValueType::none;
  std::int32_t routineIndex = -1;
  std::vector<Instruction> code;
  std::vector<Place> places;
  std::vector<std::string> placeTexts;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  std::vector<GlobalRef> globals;
  std::vector<CallSite> calls;
  std::vector<Construct> constructs;
  std::vector<StatementStart> statements;
  std::vector<Slot> slots;
  int parameterCount = 0;
  int distinctParameters = 0;  // the names the parameters give the level
  std::int32_t numberRegisters = 0;
  std::int32_t textRegisters = 0;
  // A call's storage: the slots' addresses, then the cells of numbers and
  // STRINGs, then the PCHARs; and each slot that has storage there, with
  // where (in cells from the start).
  std::int32_t cells = 0;
  std::int32_t pchars = 0;
  std::int32_t frameCells = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> storedSlots;
  // Where the text path's loops may go on in the program: for each loop
  // construct, the instruction that goes on with its next pass.
  std::vector<std::int32_t> loopResume;  // by construct; -1 for branches
};

}  // namespace kvn
