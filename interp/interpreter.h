// The interpreter: everything about one script — its lines, routines,
// variables and open loops, the scanner state and the error state — and
// the operations that load and run it.
//
// Scripts are never compiled: statements are read token by token from the
// stored lines each time they run. Every error in a script ends the run
// through `error`/`errorCode`.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interp/compiled_expression.h"
#include "interp/construct_check.h"
#include "interp/error_messages.h"
#include "interp/expression_cache.h"
#include "interp/for_loop_binding.h"
#include "interp/position_slots.h"
#include "interp/remembered_assignment.h"
#include "interp/remembered_skip.h"
#include "interp/scope_generations.h"
#include "interp/token_cache.h"
#include "interp/tokens.h"
#include "interp/word_index.h"
#include "lang/call_area.h"
#include "lang/library_context.h"
#include "lang/library_function.h"
#include "lang/parameter_lists.h"
#include "lang/stored_value.h"
#include "lang/text_file.h"
#include "lang/value_type.h"
#include "platform/limits.h"
#include "tables/tables.h"

namespace kvn {

// Thrown when an error report returns (it only does for an interpreter
// whose `error` does not end the program); unwinds the run.
struct ScriptAbort {};

// A saved scanner position.
struct SavedPosition {
  std::int32_t lineNumber = 0;
  int token = 0;
  std::string tokenText;
  int callDepth = 0;
  int linePos = 0;
};

// The frame of a running script routine (and of the outermost one).
struct CallFrame {
  LclTable localNames{"LCL"};
  ValueType resultType = ValueType::none;
  Name30 routineName;
  int loopBase = 0;  // loopDepth when the routine started: its loops lie above
};

// Storage for one by-value argument: of a system function or EXTERNAL call
// for the call, of a script routine for as long as the routine runs. The
// slot or parameter that refers to it carries its type.
struct ArgumentTemporary {
  union {
    double real;
    std::int16_t integer;
    std::uint16_t word;
    std::uint8_t byte;
    std::int32_t longint;
    std::uint32_t pointer;
  } number{};
  std::uint8_t string[limits::stringLength + 1] = {};
  PcharStorage pchar;
};

// One argument of a script routine call, evaluated in the caller's scope
// and waiting to be bound to its parameter.
struct ScriptArgument {
  const PrmRecord* parameter = nullptr;  // in the frame's parameter list
  StoredValue value;  // of the parameter's type; by value: a temporary of the frame; by reference: the variable's
};

// The arguments of one call in progress. A script routine's parameters
// store their values in the frame's temporaries: the frame lives as long
// as the call, so they need no storage of their own.
struct ArgumentFrame {
  std::vector<StoredValue> slots;  // references to the arguments' storage, for the call area
  std::deque<ArgumentTemporary> temporaries;  // a deque: slots keep pointing into it as it grows
  std::size_t usedTemporaries = 0;
  std::shared_ptr<const ParameterList> parameters;
  std::vector<ScriptArgument> scriptArguments;

  ArgumentTemporary& nextTemporary() {
    if (temporaries.size() <= usedTemporaries) temporaries.emplace_back();
    return temporaries[usedTemporaries++];
  }
};

// How control leaves the statements being run.
enum class Flow : std::uint8_t {
  normal,
  loopJump,      // a loop moved the scan position: leave the branches opened inside it
  leaveRoutine,  // RETURN or a routine end: leave every branch of the routine
  endRun,        // the outermost routine or the script has ended
};

// A LibraryContext: the call area and the library state are what the
// library functions it calls see of it.
class Interpreter : public LibraryContext {
 public:
  Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // The operations a derived interpreter may replace.
  virtual ~Interpreter();
  virtual void registerProcedures();                             // the file procedures
  virtual void error(std::string_view message);                  // report and end
  virtual void errorCode(ScriptError scriptError, std::string_view text = {});
  virtual void run(std::string_view routineName);                // the outermost routine
  virtual void callRoutine(std::string_view routineName);
  virtual void systemProcedure();                                // runs a file procedure
  virtual void registerExtensions();                             // hook: at every load
  virtual void lineLoaded(std::string_view line);                // hook: each line read
  virtual void statementStarting();                              // hook: before each statement

  // Loading.
  void loadScript(std::string_view fileName);
  void resetScript();

  // Where the interpreter stands, for the location line of a run-time
  // error: "demo.kvn:12:9" while a script line is being run (the line and
  // the scan position), the script's name alone outside the script's lines
  // (loading, the wait after MAIN), empty before a script was named.
  std::string faultLocation() const;

  // The function registry: adds each function of a table, in order.
  void registerFunctions(std::span<const LibraryFunction> functions);

  // The scanner.
  void nextToken();
  int peekToken();
  bool semicolonFollows();
  void pushPosition();
  void popPosition();
  int classifyWord(std::string_view word);
  // To be called after routine records were added or removed other than
  // through registerFunctions and loading.
  void routineTableChanged();
  void variableTableChanged();
  // The variables of one level changed (-1: the globals).
  void localsChanged(int level);
  // The generation of what a name lookup at the current call depth can
  // find (see interp/scope_generations.h): unlike the generation of the
  // whole variable table, it stays as it was across a call and, for a
  // routine called again at the same level with the same parameters,
  // from one call to the next.
  std::uint64_t visibleVariableGeneration() const { return scopeGenerations_.visibleAt(callDepth); }
  static std::string_view getWord(std::string_view text, int& pos, bool upcase, const bool* stopSet,
                                  std::string& out);
  static void skipBlanks(std::string_view text, int& pos);
  static std::string upperCase(std::string_view text);

  // Statements.
  void runBlock(const TokenSet& stopSet);
  void jumpTo(int line, int position);

  // Expressions.
  double numericExpression();
  std::string stringExpression();
  bool booleanExpression();
  std::uint32_t pointerOperand();
  bool startsNumeric();
  bool startsString();
  bool startsPointer();
  bool startsExpression();
  bool expect(int code, std::string_view text);

  // Variables.
  void declareVariables(int level);
  void assignVariable();

  // Routines.
  bool invokeRoutine();
  void parseHeader();
  void assignResult();
  void returnStatement();
  void endRoutine();
  void dropLocals();

  // Reports error `number` and unwinds when the report returns.
  [[noreturn]] void raise(ScriptError scriptError, std::string_view text = {});
  [[noreturn]] void raiseMessage(std::string_view message);

  // Scanner and run state.
  std::string_view currentLine;  // the text of line `lineNumber` (owned by the code table)
  int linePos = 0;               // 1-based scan position; the offset of error reports
  std::string definingRoutine;
  std::int32_t lineNumber = 0;
  int token = 0;
  std::string tokenText;
  int callDepth = 0;
  std::int32_t lineCount = 0;
  int loopDepth = 0;
  bool errorFlag = false;
  std::string scriptName;  // the file name as loaded
  bool runningScript = false;  // the scan position is a place in the script being run
  Flow flow = Flow::normal;
  int flowLoopLevel = 0;  // for Flow::loopJump: the level of the loop that moved

  // Tables.
  std::unique_ptr<CodeTable> codeTable;
  std::unique_ptr<PrcTable> prcTable;
  std::unique_ptr<PvtTable> pvtTable;
  std::unique_ptr<VarTable> varTable;
  std::unique_ptr<CmdTable> cmdTable;
  std::unique_ptr<PrmTable> prmTable;
  std::unique_ptr<LoopTable> loopTable;
  std::unique_ptr<LblTable> lookTable;  // only while loading

  // The stacks of saved positions, call frames and argument frames; each
  // keeps its released entries for reuse.
  std::vector<SavedPosition> positionStack;
  std::size_t positionDepth = 0;
  std::vector<std::unique_ptr<CallFrame>> callFrames;
  std::size_t frameDepth = 0;
  CallFrame* callFrame = nullptr;
  std::vector<std::unique_ptr<ArgumentFrame>> argumentFrames;
  std::size_t argumentDepth = 0;

  // The text files of the script; those left open are written out at any end.
  std::shared_ptr<OpenTextFiles> openFiles;
  // Standard input as READ and READLN read it.
  TextFile& consoleInput();

  // The deepest nesting of script calls; the next one is run-time error 202.
  static constexpr int maxCallDepth = limits::callDepth;

 protected:
  // Statement handlers.
  bool runNextStatement(const TokenSet& stopSet);
  void dispatchStatement();
  void ifStatement();
  void whileStatement();
  void whileTest();
  void wendStatement();
  void forStatement();
  void forTest();
  void endForStatement();
  void repeatStatement();
  void untilStatement();
  void continueStatement();
  void switchStatement();
  void skipTo(const TokenSet& stopSet, int opener, int closer);
  void advanceForVariable(const LoopRecord& loop);
  bool findInnermostLoop();
  void openLoop(int kind);
  LoopRecord reachLoopEnd(int kind, ScriptError unbalanced);
  void exitLoop(const LoopRecord& loop, int level, int opener, int closer, ScriptError missingCloser);
  void leaveLoop(int level);
  void signalLoopJump(int level);

  void writeStatement(bool newLine);
  void writelnStatement();
  void readStatement();
  void readlnStatement();
  bool isFileVariable();

  // Expression levels.
  double numericSum();
  double numericTerm();
  double numericPower();
  double numericSigned();
  double numericFactor();
  double numericPrimary();
  std::string stringOperand();
  bool truthEquality();
  bool orChain();
  bool xorTerm();
  bool andTerm();
  bool notFactor();
  bool booleanPrimary();
  bool comparison();
  int relationalOperator();
  double numberLiteral(std::string_view text);
  double currentNumberLiteral();

  // Routine helpers.
  void ensureHeader();
  void evaluateScriptArguments(const PrcRecord& routine, ArgumentFrame& frame);
  ScriptArgument evaluateScriptArgument(const PrmRecord& parameter, ArgumentFrame& frame);
  void bindScriptArguments(ArgumentFrame& arguments, int level, CallFrame& frame);
  void bindParameter(const ScriptArgument& argument, int level, CallFrame& frame);
  void bindSlotArgument(const PrmRecord& parameter, ArgumentFrame& frame, std::size_t slot);
  void checkReferenceType(ValueType parameterType, ValueType variableType);
  void storeByAssignment(const StoredValue& target);
  CallFrame& pushCallFrame(std::string_view routineName, ValueType resultType);
  void enterRoutineBody(PrcRecord& routine, CallFrame& frame);
  void popCallFrame();
  ArgumentFrame& pushArgumentFrame();
  void popArgumentFrame();
  void discardRoutineLoops();

  // File procedures.
  void fileOperation(int procCode);
  void incDec(bool decrement);

  void runGlobalDeclarations();
  void scanHeader(std::string_view line);
  void warnUnbalancedConstructs(std::span<const std::string> lines, const std::vector<RoutineLines>& routines);
  void releaseVariables(VarTable& table);
  void checkNesting();

 private:
  enum class FoundRecord : std::uint8_t { none, keyword, routine, variable };
  // A number literal's value, converted when it was first scanned.
  struct LiteralNumber {
    bool valid = false;
    double value = 0.0;
  };
  // The last peeked token and what its scan left behind.
  struct PeekedToken {
    bool valid = false;
    std::int32_t startLine = 0;
    int startPos = 0;
    int callDepth = 0;
    std::uint64_t variableGeneration = 0;
    std::uint64_t routineGeneration = 0;
    int token = 0;
    bool hasText = false;
    std::int32_t endLine = 0;
    int endPos = 0;
    std::string_view endText;
    LiteralNumber number;
    FoundRecord found = FoundRecord::none;
    CmdRecord keyword;
    PrcRecord routine;
    VarRecord variable;
  };

  void scanToken(std::string& text);
  bool scanText(std::string& text);
  void rememberScan(std::int32_t startLine, int startPos, bool word, const std::string& text);
  void replayScan(const ScannedToken& scan, std::string& text);
  int keywordFound(int keyword, std::string_view word);
  int lookUpName(std::string_view word);
  bool appendsToItself(std::string_view target) const;
  bool appendInPlace(const VarRecord& target);
  bool peekCacheMatches() const;
  void restorePeekedRecord();
  void scanString(std::string& text);
  void scanNumber(std::string& text);
  void skipRemark();
  bool advanceLine();
  void setLine(std::int32_t number);

  bool mayNameRoutine(std::string_view word);
  void registerFunction(const LibraryFunction& function);

  // Compiled expressions (interp/remembered_expressions.cpp).
  friend class ExpressionCompiler;
  bool compiledUsable(const CompiledExpression& compiled);
  bool runCompiled(ExpressionKind kind, double& value);
  void rememberExpression(ExpressionKind kind, std::int32_t startLine, int startPos);
  // Whether nesting `depth` parentheses more could come near the stack
  // limit that checkNesting enforces.
  bool nearNestingLimit(std::size_t depth) const;

  // FOR loops bound for ENDFOR (interp/bound_for_loops.cpp).
  void bindForLoop(const LoopRecord& loop);
  void forgetForLoop(int level);
  bool runBoundEndFor();

  // Remembered assignments (interp/remembered_assignments.cpp).
  bool runRememberedAssignment();
  void rememberAssignment(std::int32_t line, int position);
  std::string_view lineText(std::int32_t number) const;

  // Remembered skips over branches not taken (interp/remembered_skips.cpp).
  void skipBranch(BranchSkip kind, const TokenSet& stopSet, int opener, int closer);

  PeekedToken peek_;
  TokenCache tokenCache_;
  ExpressionCache expressionCache_;
  std::vector<ForLoopBinding> forBindings_;  // by loop level
  PositionSlots<RememberedAssignment> assignments_;
  PositionSlots<RememberedSkip, static_cast<std::size_t>(BranchSkip::count)> skips_;
  LiteralNumber scannedNumber_;  // of the last scan
  LiteralNumber literal_;        // of the current token
  std::string peekText_;
  FoundRecord lastFound_ = FoundRecord::none;
  std::uint64_t variableGeneration_ = 0;  // raised by every change to the variable table
  ScopeGenerations scopeGenerations_;
  std::vector<BoundVariable> binding_;  // the layout of the binding in progress
  RoutineNameFilter routineFilter_;
  ParameterLists parameterLists_;
  std::uint64_t routineGeneration_ = 0;
  std::unique_ptr<TextFile> consoleInput_;
  const char* stackBase_ = nullptr;
  std::size_t stackLimit_ = 0;
};

// While it lives, the scan position is a place in the script being run:
// a run-time error then names its line and offset.
class RunningScript {
 public:
  explicit RunningScript(Interpreter& interpreter)
      : interpreter_(interpreter), was_(interpreter.runningScript) {
    interpreter.runningScript = true;
  }
  ~RunningScript() { interpreter_.runningScript = was_; }
  RunningScript(const RunningScript&) = delete;
  RunningScript& operator=(const RunningScript&) = delete;

 private:
  Interpreter& interpreter_;
  bool was_;
};

}  // namespace kvn
