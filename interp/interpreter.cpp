// The interpreter object: construction and script loading.
#include "interp/interpreter.h"

#include <cerrno>
#include <cstdio>
#include <pthread.h>
#include <sys/stat.h>

#include "interp/char_sets.h"
#include "interp/error_messages.h"
#include "interp/keywords.h"
#include "lang/builtins.h"
#include "platform/console.h"
#include "platform/exit_actions.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"
#include "tables/stored_value.h"

namespace kvn {

namespace {


// The stack of the calling thread: its top and how deep the interpreter
// may go into it before nesting counts as too deep.
void measureStack(const char*& base, std::size_t& limit) {
  // If the attributes can't be read, address and size keep these zero values and the depth check
  // is switched off: checkNesting returns at once on a null base.
  pthread_attr_t attributes;
  void* address = nullptr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstack(&attributes, &address, &size);
    pthread_attr_destroy(&attributes);
  }
  if (address == nullptr || size == 0) {
    base = nullptr;
    limit = 0;
    return;
  }
  // pthread_attr_getstack gives the lowest address of the stack. It grows downward, so its top,
  // from which depth is measured, lies size bytes higher.
  base = static_cast<const char*>(address) + size;
  // An eighth of the stack is held back, kept between 256 KiB and 16 MiB. An 8 MiB stack gives a
  // margin of 1 MiB and a limit of 7 MiB; a 1 GiB stack gives 16 MiB and 1008 MiB.
  std::size_t margin = size / 8;
  if (margin > (16u << 20)) margin = 16u << 20;
  if (margin < (256u << 10)) margin = 256u << 10;
  // A stack no larger than its margin would leave nothing or wrap below zero, so half of it is
  // allowed instead.
  limit = size > margin ? size - margin : size / 2;
}

// Reads the file's lines (LF or CR LF ends, each cut to 255 characters as
// it is read). Reading stops one line past what the code table holds: that
// line ends the load with the full table's run-time error, so no file, of
// whatever size, is held in memory beyond it.
bool readLines(const std::string& path, std::vector<std::string>& lines, std::size_t maxLines) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  struct stat info {};
  // On Linux fopen can open a directory for reading, so the file type has to be asked for
  // separately.
  if (::fstat(fileno(f), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(f);
    return false;
  }
  std::string line;
  bool pending = false;
  int c;
  while (lines.size() < maxLines && (c = std::getc(f)) != EOF) {
    pending = true;
    if (c == '\n') {
      // A buffer beyond the limit needs no CR removal, since the cut below drops its last
      // character. With a limit of 255, 254 characters and a CR become 254 here; 255 characters
      // and a CR fill 256 places and lose the CR to the cut.
      if (!line.empty() && line.back() == '\r' && line.size() <= limits::lineLength) line.pop_back();
      if (line.size() > limits::lineLength) line.resize(limits::lineLength);
      lines.push_back(line);
      line.clear();
      pending = false;
      continue;
    }
    // Keep one character beyond the cut so that a CR there can be told
    // from a longer line.
    if (line.size() <= limits::lineLength) line.push_back(static_cast<char>(c));
  }
  // getc returns EOF for a read error as well as for the end of the file, and the error flag has
  // to be read before fclose ends the stream.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return false;
  // Stores a last line that has no LF. A file ending in LF leaves pending false, so no extra empty
  // line is added.
  if (pending) {
    if (line.size() > limits::lineLength) line.resize(limits::lineLength);
    lines.push_back(line);
  }
  return true;
}

}  // namespace

Interpreter::Interpreter()
    : codeTable(std::make_unique<CodeTable>("CODE")),
      prcTable(std::make_unique<PrcTable>("PRC")),
      pvtTable(std::make_unique<PvtTable>("PVT")),
      varTable(std::make_unique<VarTable>("VAR")),
      prmTable(std::make_unique<PrmTable>("PRM")),
      openFiles(std::make_shared<OpenTextFiles>()) {
  // Measures the thread that constructs the interpreter, so scripts must run on that same thread
  // for checkNesting to compare addresses of one stack.
  measureStack(stackBase_, stackLimit_);
  // The action holds its own shared pointer and not the interpreter, so it still works after the
  // interpreter is destroyed.
  pushExitAction([files = openFiles] { files->closeAll(); });
  registerFunctions(builtinFunctions());
  // A virtual call in a constructor reaches this class's version; an override in a derived class
  // isn't run here.
  registerProcedures();
}

Interpreter::~Interpreter() {
  releaseVariables(*varTable);
  openFiles->closeAll();
}

// Each value is released while its record can still be reached; clearing the table first would
// lose the way to the storage.
void Interpreter::releaseVariables(VarTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    StoredValue value = table.at(i).value;
    value.release();
  }
  table.clear();
  variableTableChanged();
}

TextFile& Interpreter::consoleInput() {
  if (!consoleInput_) {
    consoleInput_ = std::make_unique<TextFile>(nullptr);
    consoleInput_->assign("");
    consoleInput_->reset();
  }
  return *consoleInput_;
}

// loadScript calls this after resetScript and before the file is read, so what an override
// registers is not wiped by the same load.
void Interpreter::registerExtensions() {}

void Interpreter::lineLoaded(std::string_view) {}

void Interpreter::statementStarting() {}

void Interpreter::checkNesting() {
  if (stackBase_ == nullptr) return;
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  // The first test keeps the subtraction from wrapping to a huge depth when the frame lies above
  // the measured top.
  if (here < stackBase_ && static_cast<std::size_t>(stackBase_ - here) > stackLimit_) {
    runtimeError(runtime_codes::stackOverflow);
  }
}

void Interpreter::resetScript() {
  forgetCompiledRoutines();
  codeTable = std::make_unique<CodeTable>("COD");
  scanner_.tokenCache.clear();
  lineCount = 0;
  scanner_.line = {};
  calls_.dropPositions();  // they hold places in the script's text
  releaseVariables(*varTable);
  varTable = std::make_unique<VarTable>("VAR");
  variableTableChanged();
  // The private table lists the routines that script headers recorded, so only these leave the
  // routine table and the built-in functions stay. It must be walked before it is replaced below.
  for (std::size_t i = 0; i < pvtTable->size(); ++i) {
    prcTable->removeByName(pvtTable->at(i).name.view());
  }
  pvtTable = std::make_unique<PvtTable>("pvt");
  routineTableChanged();
  loops_.clear();
}

void Interpreter::loadScript(std::string_view fileName) {
  errorFlag = false;
  loadWarningCount = 0;
  scriptName.assign(fileName);
  runningScript = false;
  definingRoutine.clear();
  scanner_.lineNumber = 0;
  scriptRoutineCount = 0;
  callDepth = 0;
  loops_.unwind();
  flow = Flow::normal;
  resetScript();
  registerExtensions();
  std::vector<std::string> lines;
  const std::string path(fileName);
  if (!readLines(path, lines, CodeTable::maxRecords + 1)) {
    std::string message = "Error Reading File : ";
    message.append(fileName);
    raiseMessage(message);
  }
  lookTable = std::make_unique<LblTable>("Look");
  std::vector<RoutineLines> routines;
  for (const std::string& line : lines) {
    lineLoaded(line);
    ++scanner_.lineNumber;
    const bool wasDefining = !definingRoutine.empty();
    scanHeader(line);
    if (!wasDefining && !definingRoutine.empty()) routines.push_back({definingRoutine, scanner_.lineNumber, 0});
    if (wasDefining && definingRoutine.empty()) routines.back().lastLine = scanner_.lineNumber;
    codeTable->current().text = codeTable->storeText(line);
    codeTable->putByNumber(scanner_.lineNumber);
  }
  lineCount = scanner_.lineNumber;
  // A routine still open at the end of the file is taken to run to the last line.
  if (!routines.empty() && routines.back().lastLine == 0) routines.back().lastLine = lineCount;
  warnUnbalancedConstructs(lines, routines);
  warnUnknownModules(lines);
  routineLines = std::move(routines);
  globalBlockLines.clear();
  // Copied because lookTable is dropped at the end of the load, after runGlobalDeclarations has
  // walked it.
  for (std::size_t i = 0; i < lookTable->size(); ++i) globalBlockLines.push_back(lookTable->at(i).line);
  if (!checkOnly) runGlobalDeclarations();
  lookTable.reset();
}

void Interpreter::warnUnbalancedConstructs(std::span<const std::string> lines,
                                           const std::vector<RoutineLines>& routines) {
  for (const RoutineLines& routine : routines) {
    for (const ConstructWarning& warning : checkConstructs(lines, routine)) {
      diagnosticWriteLine(scriptName + ":" + std::to_string(warning.line) + ": warning: " + warning.text);
      ++loadWarningCount;
    }
  }
}

std::string Interpreter::faultLocation() const {
  std::int32_t line = 0;
  int pos = 0;
  // The compiled program is asked first; the scanner's place is used only when it has none to give
  // and the line lies within the script.
  if (runningScript && compiledFaultPlace(line, pos)) {
    return scriptName + ":" + std::to_string(line) + ":" + std::to_string(pos);
  }
  if (runningScript && scanner_.lineNumber >= 1 && scanner_.lineNumber <= lineCount) {
    return scriptName + ":" + std::to_string(scanner_.lineNumber) + ":" + std::to_string(scanner_.linePos);
  }
  return scriptName;
}

void Interpreter::scanHeader(std::string_view line) {
  static const bool* const headerStop = headerStopSet();
  int pos = 1;
  std::string word;
  getWord(line, pos, true, blankStopSet(), word);
  auto recordRoutine = [&](RoutineKind kind) {
    std::string name;
    getWord(line, pos, true, headerStop, name);
    PrcRecord& record = prcTable->current();
    record = PrcRecord{};
    record.name.assign(name);
    record.startLine = static_cast<std::uint16_t>(scanner_.lineNumber);
    record.startPosition = 1;
    // No real count is negative: the header's parameters are not read during loading, only its
    // name.
    record.paramCount = -1;
    record.kind = kind;
    record.callConvention = 1;
    if (kind == RoutineKind::script) record.routineIndex = scriptRoutineCount++;
    prcTable->put();
    routineTableChanged();
    // Lets resetScript find this routine again and remove it at the next load.
    pvtTable->putByName(name);
    return name;
  };
  // Kept because reading the next word moves pos, while the nesting errors must point at the
  // keyword.
  const int wordEnd = pos;
  if (word == "ENDPROC" || word == "ENDFUNC" || word == "ENDROUTINE") {
    if (definingRoutine.empty()) raiseAtHeaderWord("Routine End, with no routine defined !", line, wordEnd, word);
    definingRoutine.clear();
  } else if (word == "PROCEDURE" || word == "FUNCTION" || word == "ROUTINE") {
    if (!definingRoutine.empty()) raiseAtHeaderWord("Can not nest routines !", line, wordEnd, word);
    definingRoutine = recordRoutine(RoutineKind::script);
    definingRoutine.resize(std::min(definingRoutine.size(), limits::nameLength));
  } else if (word == "EXTERNAL") {
    std::string kind;
    getWord(line, pos, true, headerStop, kind);
    if (kind != "PROCEDURE" && kind != "FUNCTION") raiseAtHeaderWord("Procedure/Function expected", line, pos, kind);
    if (!definingRoutine.empty()) raiseAtHeaderWord("Can not nest routines !", line, wordEnd, word);
    // Leaves definingRoutine empty: an external routine has no body here, so the next line may
    // open another routine.
    recordRoutine(RoutineKind::external);
  } else if ((word == "GLOBAL" || word == "VAR") && definingRoutine.empty()) {
    char number[16];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(scanner_.lineNumber));
    lookTable->current().line = static_cast<std::uint16_t>(scanner_.lineNumber);
    lookTable->putByKey(number, "");
  }
}

// The global declarations are read once: their scans are not remembered
// (a script of thousands of globals would otherwise keep a token cache
// line for each of them).
void Interpreter::runGlobalDeclarations() {
  const RunningScript running(*this);
  struct ScansForgotten {
    bool& remembering;
    explicit ScansForgotten(bool& flag) : remembering(flag) { remembering = false; }
    // Runs also when a declaration's error unwinds. It sets the flag to true whatever it was
    // before, so remembering is expected to be on at entry.
    ~ScansForgotten() { remembering = true; }
  } const forgotten(scanner_.rememberingScans);
  for (std::size_t i = 0; i < lookTable->size(); ++i) {
    const std::int32_t line = lookTable->at(i).line;
    jumpTo(line, 1);
    nextToken();
    // Level -1 stands for the globals, whichever of the two keywords opened the block.
    if (scanner_.token == tok::kwGlobal || scanner_.token == tok::kwLocal) declareVariables(-1);
  }
}

void Interpreter::registerFunctions(std::span<const LibraryFunction> functions) {
  for (const LibraryFunction& function : functions) registerFunction(function);
}

void Interpreter::registerFunction(const LibraryFunction& function) {
  // Cut and upper-cased once, so the routine record and its parameter records carry the same name.
  const std::string upper = upperCase(function.name.substr(0, limits::nameLength));
  int count = 0;
  while (count < LibraryFunction::maxParameters && function.parameters[count].type != ValueType::none) ++count;
  PrcRecord& record = prcTable->current();
  record = PrcRecord{};
  record.name.assign(upper);
  record.resultType = function.result;
  record.kind = RoutineKind::system;
  record.paramCount = static_cast<std::int16_t>(count);
  record.callback = function.callback;
  prcTable->put();
  routineTableChanged();
  // Parameters are numbered from 1 and all share one name, so the routine and index tell them
  // apart: a function of two parameters gets records 1 and 2.
  for (int i = 0; i < count; ++i) {
    PrmRecord& parameter = prmTable->current();
    parameter = PrmRecord{};
    parameter.routine.assign(upper);
    parameter.index = static_cast<std::uint8_t>(i + 1);
    parameter.name.assign("A");
    parameter.valueType = function.parameters[i].type;
    parameter.byReference = function.parameters[i].byReference ? 1 : 0;
    prmTable->put();
  }
}

}  // namespace kvn
