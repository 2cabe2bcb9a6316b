// An expression worked out once from its tokens: a short postfix program
// of constants, variable storage, operators, pure built-in functions and
// calls of script functions that gives the value the token path gives, or
// tells that it would fault (the token path is then run again to raise the
// error as it always does; after a call has run, the error is raised where
// the token path raises it: interp/calling_expressions.cpp). Numbers and
// texts have a stack each; a step says which it takes and leaves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interp/back_off.h"
#include "interp/parameter_lists.h"
#include "interp/scanner_mark.h"
#include "tables/records.h"
#include "tables/value_type.h"

namespace kvn {

struct CallArea;
struct RoutineProgram;

enum class ExpressionKind : std::uint8_t { numeric, boolean, text };

struct ExpressionStep {
  enum class Op : std::uint8_t {
    constant,         // push `constant`
    // Push the number in `storage`, a variable of the type the step names.
    realVariable,
    integerVariable,
    wordVariable,
    byteVariable,
    longintVariable,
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
    // Texts (every step of numbers comes before these).
    textConstant,   // push `text`
    textVariable,   // push the STRING, PCHAR or CHAR in `storage` of `type`
    concatenate,    // two texts -> one
    compareTexts,   // two texts -> 1 or 0 on the number stack by `relation`
    // The pure built-ins, as their callbacks compute them (lang/builtins_text.cpp).
    copyText,    // text, index, count -> text
    textLength,  // text -> number
    textPosition,  // sub, text -> number
    // Calls of script functions (not in text expressions).
    callChecks,     // before the arguments: the checks a call makes first, of `calls[site]`
    storeArgument,  // the argument on top as a parameter of `type` takes it (left on the stack)
    callRoutine,    // the arguments -> the result of `calls[site]`
  };
  Op op = Op::constant;
  int relation = 0;
  ValueType type = ValueType::none;
  double constant = 0.0;
  const void* storage = nullptr;
  int place = -1;  // a variable of the running routine's level: its place there, read instead of `storage`
  int site = -1;   // a call step's call
  // Where the token path stands when it carries out the step: where a
  // fault after a call has run is raised.
  std::int32_t faultLine = 0;
  int faultPos = 0;
  std::string text;
};

// The step that pushes a numeric variable of `type`.
inline ExpressionStep::Op numberVariableOf(ValueType type) {
  using Op = ExpressionStep::Op;
  switch (type) {
    case ValueType::integer: return Op::integerVariable;
    case ValueType::word: return Op::wordVariable;
    case ValueType::byte: return Op::byteVariable;
    case ValueType::longint: return Op::longintVariable;
    default: return Op::realVariable;
  }
}

inline ExpressionStep stepOf(ExpressionStep::Op op, int relation = 0, double constant = 0.0) {
  ExpressionStep step;
  step.op = op;
  step.relation = relation;
  step.constant = constant;
  return step;
}

// The deepest stacks a program may use.
inline constexpr std::size_t kMaxExpressionStack = 64;
inline constexpr std::size_t kMaxTextStack = 8;

// A text of a running program: a view of a constant, of a variable's
// storage or of its own buffer, copied into the buffer only when a step
// changes it.
struct StackText {
  std::string buffer;
  std::string_view view;

  // The text in the buffer, the view on it (assign copes with a view of a
  // piece of the buffer itself).
  void own() {
    if (view.data() != buffer.data() || view.size() != buffer.size()) buffer.assign(view);
    view = buffer;
  }
};

// Where a program's texts are worked out; kept between runs so that their
// buffers are reused. A program never runs while another is running.
struct TextStack {
  StackText texts[kMaxTextStack];

  // A text program's value, in a buffer of its own: the storage it may
  // view can be the very variable it is stored into.
  const std::string& value() {
    texts[0].own();
    return texts[0].buffer;
  }
};

// The program's value, every number rounded where the token path rounds
// it (a text program's value is left in `scratch`: its `value()`); false
// where a step would fault. A built-in leaves its result in `results` as its
// callback would.
// `locals`: the storage of the running routine's level by place.
bool evaluateSteps(const std::vector<ExpressionStep>& steps, const void* const* locals, TextStack& scratch,
                   CallArea& results, double& value);

// Where a variable step finds its value.
inline const void* storageOf(const ExpressionStep& step, const void* const* locals) {
  return step.place < 0 ? step.storage : locals[step.place];
}

// A call of a script function in a compiled expression: the routine (its
// result a number or a truth value), its parameters (all numbers, by
// value) and the scanner as the token path
// leaves it at the call's checks and when the routine starts.
struct CompiledCall {
  PrcRecord routine;
  std::shared_ptr<const ParameterList> parameters;
  std::int32_t checksLine = 0;  // after `(`, or after the name of a function without parameters
  int checksPos = 0;
  ScannerMark atCall;  // after `)`, the last text read standing as the token text
  RoutineProgram* program = nullptr;  // the routine's chain once one is kept (interp/routine_program.h)
};

struct CompiledExpression {
  enum class State : std::uint8_t { unknown, compiled, refused };
  State state = State::unknown;
  BackOff learning{8};  // compiled again, or not compiled
  std::vector<ExpressionStep> steps;
  std::vector<CompiledCall> calls;
  int activeRuns = 0;  // runs in progress (a call can run the same expression again): not to be compiled anew meanwhile
  int parenDepth = 0;  // the deepest nesting of parentheses, the calls around them counted

  // The tables the variable and routine references were resolved against:
  // the generation seen at the call depth, or, for a form that reads the
  // routine's variables by their place, the shape of the level (any level
  // of that shape will do) with the generation of the globals.
  std::uint64_t variableGeneration = 0;
  std::uint64_t routineGeneration = 0;
  int callDepth = 0;
  bool readsByPlace = false;
  std::uint32_t levelShape = 0;
  std::uint64_t globalsGeneration = 0;

  // What the token path leaves behind: the scan position after the last
  // token read and that token.
  ScannerMark end;
};

}  // namespace kvn
