/*
 * Ends a run with a numbered fault: the pre-report action runs, the number goes to the console, a
 * location line goes out as a diagnostic, and the program ends with the number as its exit code.
 * The action and the location source are process-wide function slots filled in beforehand, and
 * either may be empty. Running out of memory enters the same path after giving a reserve block
 * back.
 */
#include "platform/runtime_error.h"

#include <cerrno>
#include <new>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/exit_actions.h"
#include "platform/io_result.h"

namespace kvn {
namespace {

// The slot is a local static, so it is built at first use and can be set even while other globals
// are still being initialised.
std::function<void()>& beforeReport() {
  static std::function<void()> action;
  return action;
}

std::function<std::string()>& faultLocation() {
  static std::function<std::string()> where;
  return where;
}

// The location line: where, then the number and its meaning.
std::string locationLine(int code) {
  // Calling an empty std::function throws, so it is tested first. With no source, or one that
  // returns nothing, the line starts with the program's name.
  std::string where = faultLocation() ? faultLocation()() : std::string();
  if (where.empty()) where = program_invocation_short_name;
  std::string line = where + ": run-time error " + std::to_string(code);
  if (const std::string_view meaning = runtimeErrorMeaning(code); !meaning.empty()) {
    line += ": ";
    line += meaning;
  }
  return line;
}

}  // namespace

// Swaps the new source in and keeps the old one, so nested scopes must end in reverse order to
// restore the right source.
FaultLocationScope::FaultLocationScope(std::function<std::string()> where)
    : previous_(std::exchange(faultLocation(), std::move(where))) {}

FaultLocationScope::~FaultLocationScope() { faultLocation() = std::move(previous_); }

std::string_view runtimeErrorMeaning(int code) {
  switch (code) {
    case io_codes::fileNotFound: return "file not found";
    case io_codes::pathNotFound: return "path not found";
    case io_codes::tooManyOpenFiles: return "too many open files";
    case io_codes::accessDenied: return "file access denied";
    case io_codes::readPastEnd: return "read past end of file";
    case io_codes::diskWriteError: return "disk write error";
    case io_codes::fileNotAssigned: return "file not assigned";
    case io_codes::fileNotOpen: return "file not open";
    case io_codes::notOpenForInput: return "file not open for input";
    case io_codes::notOpenForOutput: return "file not open for output";
    case io_codes::invalidNumericFormat: return "invalid numeric format";
    case runtime_codes::divisionByZero: return "division by zero";
    case runtime_codes::rangeCheck: return "string index out of range";
    case runtime_codes::stackOverflow: return "nesting too deep";
    case runtime_codes::outOfMemory: return "out of memory";
    case runtime_codes::floatingOverflow: return "real number out of range";
    case runtime_codes::invalidFloatingOperation: return "invalid floating-point operation";
    case runtime_codes::collectionIndex: return "table index out of range";
    case runtime_codes::collectionOverflow: return "table full";
    default: return {};
  }
}

void setBeforeReportAction(std::function<void()> action) { beforeReport() = std::move(action); }

void runBeforeReportAction() {
  if (beforeReport()) beforeReport()();
}

namespace {

char* memoryReserve = nullptr;  // released when memory runs out

void outOfMemory() {
  delete[] memoryReserve;
  memoryReserve = nullptr;
  // The reserve is freed first so the report can build its strings. With no handler set, another
  // failed allocation throws std::bad_alloc instead of coming back here.
  std::set_new_handler(nullptr);
  runtimeError(runtime_codes::outOfMemory);
}

}  // namespace

void installOutOfMemoryHandler() {
  // Repeated calls keep the one block of 1 << 20 = 1,048,576 bytes.
  if (memoryReserve == nullptr) memoryReserve = new char[1 << 20];
  std::set_new_handler(outOfMemory);
}

void runtimeError(int code) {
  runBeforeReportAction();
  consoleWriteLine("Runtime error " + std::to_string(code));
  consoleFlush();
  diagnosticWriteLine(locationLine(code));
  endProgram(code);
}

}  // namespace kvn
