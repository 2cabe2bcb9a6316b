// The interpreter: everything about one script — its lines, routines and
// variables, the error state and, in objects of their own, the scanner
// (interp/scanner.h), the call stack (interp/call_stack.h) and the open
// loops (interp/loop_stack.h) — and the operations that load and run it.
//
// Statements are read token by token from the stored lines each time they
// run (the text path); a routine that has run enough is compiled and run
// from its program instead (compiler/), with what reading its text gives.
// Every error in a script ends the run through `error`/`errorCode`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interp/call_stack.h"
#include "interp/construct_check.h"
#include "interp/error_hints.h"
#include "interp/error_messages.h"
#include "interp/loop_stack.h"
#include "interp/parameter_lists.h"
#include "interp/scanner.h"
#include "interp/tokens.h"
#include "interp/word_index.h"
#include "lang/library_context.h"
#include "lang/library_function.h"
#include "platform/limits.h"
#include "platform/text_file.h"
#include "tables/call_area.h"
#include "tables/stored_value.h"
#include "tables/tables.h"
#include "tables/value_type.h"

namespace kvn {

struct Module;
class CompiledRoutines;
class ProgramMachine;
class RoutineCompiler;

// The compiled routines of the loaded script (compiler/compiled_routines.h),
// which only the compiler's folder knows whole.
struct CompiledRoutinesDeleter {
  void operator()(CompiledRoutines* routines) const;
};

// A block of the text path open at a statement of a compiled routine: the
// branch it runs and the loop depth when it was entered.
struct OpenBlock {
  enum class Kind : std::uint8_t { thenBranch, elseBranch, caseBranch };
  Kind kind = Kind::thenBranch;
  int entryLoopDepth = 0;
};

// Thrown when an error report returns (it only does for an interpreter
// whose `error` does not end the program); unwinds the run.
struct ScriptAbort {};

// Thrown when a called routine reaches the end of the script: the run ends
// there, as it ends at the end of the outermost routine, and nothing after
// the call is run.
struct ScriptEnded {};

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
  // The module shipped with kavrin of that name (compared without regard
  // to case), or null: the function library's modules
  // (lang/modules/module.h).
  virtual const Module* shippedModule(std::string_view name) const;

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
  bool keywordFollows(int keyword);
  bool readRememberedKeyword();
  void replayKeyword(const ScannedToken& scan);
  bool acceptKeyword(int keyword);
  void pushPosition();
  void popPosition();
  int classifyWord(std::string_view word);
  // To be called after routine records were added or removed other than
  // through registerFunctions and loading.
  void routineTableChanged();
  void variableTableChanged();
  // The variables of one level changed (-1: the globals).
  void localsChanged(int level);
  static std::string_view getWord(std::string_view text, int& pos, bool upcase, const bool* stopSet,
                                  std::string& out);
  static void skipBlanks(std::string_view text, int& pos);
  static std::string upperCase(std::string_view text);

  // Statements.
  void runBlock(const TokenSet& stopSet) { runBlockFrom(stopSet, loops_.depth()); }
  // A block entered when the loop depth was `entryLoopDepth`.
  void runBlockFrom(const TokenSet& stopSet, int entryLoopDepth);
  // Reads on from the scan position, a statement of the running routine
  // with `blocks` open around it (outermost first), to the routine's end.
  void resumeRoutine(std::span<const OpenBlock> blocks);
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
  // Reads the next token, which must name a variable: its record.
  const VarRecord& expectVariable();
  void assignVariable();

  // Routines.
  bool invokeRoutine();
  void parseHeader();
  void assignResult();
  void returnStatement();
  void endRoutine();
  void dropLocals();

  // Reports a script error and unwinds when the report returns. `note`,
  // when not empty, is a hint that is certain to be right about this error
  // (what a name is, what the script holds instead): it is written on
  // standard error right after the error's located line, as
  // "FILE:LINE:COL: note: NOTE". Without one, the report adds the hints it
  // can be sure of itself (interp/script_errors.cpp).
  [[noreturn]] void raise(ScriptError scriptError, std::string_view text = {}, std::string_view note = {});
  [[noreturn]] void raiseMessage(std::string_view message, std::string_view note = {});

  // Where the scan stands and the token read last.
  const Scanner& scanner() const { return scanner_; }

  // Run state.
  std::string definingRoutine;
  std::int32_t scriptRoutineCount = 0;  // the script routines loaded, numbered from 0
  int callDepth = 0;
  std::int32_t lineCount = 0;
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
  // The variable table with every variable in it: what a walk of the
  // table goes through while a script runs. The variables of compiled
  // routines are put in the table only when the text path is to see them
  // (compiler/machine.h); a keyed search at the running routine's level or
  // the globals' finds everything without them, since a compiled routine's
  // level is read only by its own program.
  VarTable& variables() {
    if (unplacedVariables_ != 0) placeCompiledVariables();
    return *varTable;
  }
  // Before `count` variables are put in the table: room for them counted
  // with the variables compiled routines have not put there.
  void makeRoomForVariables(std::size_t count) {
    if (unplacedVariables_ != 0 && !variablesFit(count)) placeCompiledVariables();
  }
  // Whether `count` more variables fit the table, those compiled routines
  // have not put there counted as in it.
  bool variablesFit(std::size_t count) const {
    return varTable->size() + static_cast<std::size_t>(unplacedVariables_) + count <= VarTable::maxRecords;
  }
  std::unique_ptr<PrmTable> prmTable;
  std::unique_ptr<LblTable> lookTable;  // only while loading

  // What loading leaves for `kavrin --check` (interp/script_check.h): the
  // lines of each routine, the first line of each global block outside
  // the routines and how many construct warnings were written. With
  // `checkOnly`, loading runs no global declaration and an error report
  // writes nothing on the console.
  bool checkOnly = false;
  std::vector<RoutineLines> routineLines;
  std::vector<std::int32_t> globalBlockLines;
  int loadWarningCount = 0;

  // The loops open in the running script.
  const LoopStack& loops() const { return loops_; }

  // The text files of the script; those left open are written out at any end.
  std::shared_ptr<OpenTextFiles> openFiles;
  // Standard input as READ and READLN read it.
  TextFile& consoleInput();

  // The deepest nesting of script calls; the next one is run-time error 202.
  static constexpr int maxCallDepth = limits::callDepth;

  // Set by an interpreter whose statementStarting counts statements: the
  // compiled routines then call it at every loop pass and call too.
  bool countsStatements = false;

 protected:
  // Statement handlers.
  bool runNextStatement(const TokenSet& stopSet);
  void dispatchStatement();
  void ifStatement();
  void runIfBranches(bool condition);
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
  // The loop depth at which the running routine started: its loops lie above.
  int loopBase() const {
    const CallFrame* frame = calls_.frame();
    return frame != nullptr ? frame->loopBase : 0;
  }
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
  std::string stringConcatenation();  // the token path of stringExpression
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
  ScriptArgument temporaryArgument(const PrmRecord& parameter, ArgumentFrame& frame);
  void bindScriptArguments(ArgumentFrame& arguments, int level, CallFrame& frame);
  void putParameter(const ScriptArgument& argument, int level, CallFrame& frame);
  void bindSlotArgument(const PrmRecord& parameter, ArgumentFrame& frame, std::size_t slot);
  void checkReferenceType(ValueType parameterType, ValueType variableType);
  void storeByAssignment(const StoredValue& target);
  // `mayCompile`: the routine may run from its compiled program.
  void runScriptRoutine(PrcRecord& routine, ArgumentFrame* arguments, bool mayCompile = true);
  void enterRoutineBody(PrcRecord& routine, CallFrame& frame);
  void popArgumentFrame();
  void bindExternal(PrcRecord& routine);
  bool bindsWithoutError(PrcRecord& routine);
  [[noreturn]] void raiseBindingError(const PrcRecord& routine, const std::string& note);
  // The call area's arguments as a call's end leaves them: those of the
  // call it was made within (`below`), if any.
  void argumentsOfCallWithin(const ArgumentFrame* below) {
    if (below != nullptr) callArea.arguments.assign(below->slots.begin(), below->slots.end());
  }

  // File procedures.
  void fileOperation(int procCode);
  void incDec(bool decrement);

  void runGlobalDeclarations();
  void scanHeader(std::string_view line);
  [[noreturn]] void raiseAtHeaderWord(std::string_view message, std::string_view line, int wordEnd,
                                      std::string_view word);
  void warnUnbalancedConstructs(std::span<const std::string> lines, const std::vector<RoutineLines>& routines);
  void warnUnknownModules(std::span<const std::string> lines);
  void releaseVariables(VarTable& table);
  void checkNesting();

 private:
  friend class CompiledRoutines;
  friend class ProgramMachine;
  friend class RoutineCompiler;

  // The compiled path (compiler/compiled_routines.cpp): a call or the
  // outermost routine run from its program, where it has one; a loop of
  // the running routine taken over by its program after a pass the text
  // path ran; the variables of compiled routines put in the table.
  bool runCompiledCall(PrcRecord& routine, CallFrame& frame, ArgumentFrame& arguments);
  bool runCompiledOutermost(PrcRecord& routine, CallFrame& frame);
  bool compiledLoopPassed();
  void placeCompiledVariables();
  bool compiledFaultPlace(std::int32_t& line, int& pos) const;
  void forgetCompiledFrames();
  void forgetCompiledRoutines();
  CompiledRoutines& compiledRoutines();

  void scanToken(std::string& text);
  bool scanText(std::string& text);
  void rememberScan(std::int32_t startLine, int startPos, bool word, const std::string& text);
  void replayScan(const ScannedToken& scan, std::string& text);
  int keywordFound(int keyword);
  int lookUpName(std::string_view word);
  bool appendsToItself(std::string_view target) const;
  const ScannedToken* appendedLiterals(std::string_view target, std::int32_t line, int position,
                                       std::vector<const ScannedToken*>* literals) const;
  bool appendInPlace(std::string_view name, const StoredValue& target);
  bool peekCacheMatches() const;
  void restorePeekedRecord();
  void scanString(std::string& text);
  void scanNumber(std::string& text);
  void skipRemark();
  bool advanceLine();
  void setLine(std::int32_t number);

  // The located line of a script error on standard error and its hint
  // (interp/script_errors.cpp).
  void writeLocatedError(std::string_view message);
  std::string certainNote(int number, const FoundToken& found);
  std::string nameNote(const FoundToken& found);
  std::vector<std::string> visibleNames();

  std::string_view lineText(std::int32_t number) const;
  // The number a function of the result type left in the call area (a
  // truth value as 1 or 0), and where a function's numeric result goes.
  double functionResult(ValueType type) const;
  StoredValue numberResultStorage(ValueType type);

  bool mayNameRoutine(std::string_view word);
  void registerFunction(const LibraryFunction& function);

  Scanner scanner_;
  CallStack calls_;
  LoopStack loops_;
  std::uint64_t variableGeneration_ = 0;  // raised by every change to the variable table
  RoutineNameFilter routineFilter_;
  ParameterLists parameterLists_;
  std::uint64_t routineGeneration_ = 0;
  std::unique_ptr<TextFile> consoleInput_;
  // The script error being reported: its number (0 for a message without
  // one), the note raised with it, and, for an error in a header met while
  // loading, the word it found (the scanner stands nowhere then).
  int errorNumber_ = 0;
  std::string errorNote_;
  std::optional<FoundToken> headerWord_;
  const char* stackBase_ = nullptr;
  std::size_t stackLimit_ = 0;
  std::unique_ptr<CompiledRoutines, CompiledRoutinesDeleter> compiled_;
  int unplacedVariables_ = 0;  // of compiled routines' frames, not in the table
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
