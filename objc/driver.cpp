/*
 * Carries one run from the command line to the exit code. After the options are read,
 * buildSymbolTable goes through the source, the source is restarted, and parseCommands goes
 * through it again; the generator then works from the filled tables. Early ends arrive in runQel
 * as a QelStop with the exit code, so the steps return no error codes. Signals are checked between
 * the steps.
 */
#include "objc/driver.h"

#include <new>

#include "objc/code_generator.h"
#include "objc/passes.h"
#include "objc/qel_run.h"
#include "objc/qel_stop.h"
#include "platform/console.h"
#include "platform/runtime_error.h"

namespace kvn::qel {
namespace {

constexpr const char* kBannerLine = "       Qel 3d Object language generator V";
constexpr const char* kVersion = "3.0";
constexpr const char* kDevelopmentLine =
    "       Development Modification Level : 001a, Date : Feb., 04, 1994.";

[[noreturn]] void displayDirections() {
  for (const std::string& line : usageText()) consoleWriteLine(line);
  stopWith(ExitCode::usage);
}

void writeBanner(const QelOptions& options) {
  consoleWriteLine();
  consoleWriteLine(std::string(kBannerLine) + kVersion);
  consoleWriteLine(kDevelopmentLine);
  consoleWriteLine("       Processing Object definition file " + options.inpFile);
  consoleWriteLine();
  consoleWriteLine();
}

// Where a run-time error stands: the source line being read and the scan
// position in it while the passes read the source, else the source alone.
std::string sourceLocation(const QelRun& run, bool readingSource) {
  const SourceScanner& scanner = run.scanner;
  std::string where = run.options.inpFile;
  if (readingSource && scanner.linesRead > 0) {
    where += ":" + std::to_string(scanner.linesRead);
    if (scanner.inpOffset > 0) where += ":" + std::to_string(scanner.inpOffset);
  }
  return where;
}

void initialize(QelRun& run) {
  if (!run.scanner.open(run.options.inpFile)) {
    stopOnSignal();  // the read was cut short by the signal
    run.scanner.error(ExitCode::fileNotOpened, run.options.inpFile + " Could not be opened, Aborting");
  }
}

void compile(const std::vector<std::string>& args) {
  QelOptions options;
  const ParameterResult parameters = readParameters(args, options);
  stopOnSignal();  // options read from standard input may have been cut short
  switch (parameters) {
    // displayDirections does not return, so control cannot fall into the next case.
    case ParameterResult::usage:
      displayDirections();
    case ParameterResult::outFileHasExtension:
      consoleWriteLine("Please provide outFile name with no extention");
      stopWith(ExitCode::outputNameHasExtension);
    case ParameterResult::ok:
      break;
  }
  writeBanner(options);
  QelRun run(options);
  bool readingSource = false;
  // The lambda refers to run and readingSource, so the scope is declared after both and is
  // destroyed before them.
  const FaultLocationScope location([&run, &readingSource] { return sourceLocation(run, readingSource); });
  initialize(run);
  // Set after the open, so a fault while opening names the file without a line.
  readingSource = true;
  buildSymbolTable(run);
  stopOnSignal();
  run.scanner.restartSource();
  parseCommands(run);
  stopOnSignal();
  readingSource = false;
  // Closed here and not left to the destructor, which would drop the result and hide a failed
  // write.
  if (!run.moduleFile.close()) {
    run.scanner.error(ExitCode::fileNotOpened, "Temporary file " + run.moduleFile.name() + " could not be written, Aborting");
  }
  consoleWriteLine();
  consoleWriteLine("Code Generator Processing Start");
  runCodeGenerator(options, run.tables);
  stopOnSignal();
  consoleWriteLine();
  if (options.libraryOutput) consoleWriteLine();
}

}  // namespace

const std::vector<std::string>& usageText() {
  // Built at the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> lines = {
      "",
      std::string(kBannerLine) + kVersion,
      kDevelopmentLine,
      "usage: Qel [e-options] input-file [e-options] [output-file] [e-options]",
      "e-options:       @optfile - file of options",
      "                 options  - options displayed below",
      "options: /POnnn  /OC+     - Temporary file name = nnn/Old Code Type",
      "         /EP+    /EP-     - Echo Parse On/Off",
      "         /DW+    /DW-     - Display/Do not display Warnings",
      "         /SO+    /SO-     - Silent Output On/Off",
      "         /SP     /OB      - Generate Source Pascal/Object file",
      "",
  };
  return lines;
}

int runQel(const std::vector<std::string>& args) {
  int exitCode = static_cast<int>(ExitCode::done);
  try {
    compile(args);
  } catch (const QelStop& stop) {
    exitCode = stop.exitCode;
  } catch (const std::bad_alloc&) {
    runtimeError(runtime_codes::outOfMemory);
  }
  // Reached after a normal end and after a QelStop alike, so messages written just before a stop
  // still come out.
  consoleFlush();
  return exitCode;
}

}  // namespace kvn::qel
