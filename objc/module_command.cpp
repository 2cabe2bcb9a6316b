/*
 * Reads MODULE blocks in both passes with the same routine, so the two accept the same structure.
 * The first pass gives it no output file and therefore only checks; the second copies the lines to
 * the run's module file.
 */
#include "objc/module_command.h"

#include "objc/scanner_words.h"
#include "platform/console.h"

namespace kvn::qel {
namespace {

// A null `out` means checking without writing.
void moduleBlock(QelRun& run, ModuleFile* out) {
  SourceScanner& scanner = run.scanner;
  if (scanner.nextCommandWord(true) != "INSERT") {
    consoleWriteLine(scanner.inpLine);
    scanner.error(ExitCode::commandError, "INSERT expected, Aborting");
  }
  if (scanner.nextCommandWord(true) != "INSTREAM") {
    scanner.error(ExitCode::definitionError, "Module insertion not implemented yet, Aborting");
  }
  if (out && !out->open()) {
    scanner.error(ExitCode::fileNotOpened, "Temporary file " + out->name() + " could not be opened, Aborting");
  }
  for (;;) {
    if (!scanner.readSourceLine()) scanner.error(ExitCode::commandError, "END-INSTREAM expected, Aborting");
    if (readWord(scanner.inpLine, scanner.inpOffset, true) == "END-INSTREAM") break;
    // The line goes out whole; the word read from it above serves only as the test for the end.
    if (out && !out->writeLine(scanner.inpLine)) {
      scanner.error(ExitCode::fileNotOpened, "Temporary file " + out->name() + " could not be written, Aborting");
    }
  }
  if (scanner.nextCommandWord(true) != "END-MODULE") {
    scanner.error(ExitCode::commandError, "END-MODULE expected, Aborting");
  }
  // The file stays open between blocks, so the empty line separates one module's text from the
  // next.
  if (out && !out->writeLine({})) {
    scanner.error(ExitCode::fileNotOpened, "Temporary file " + out->name() + " could not be written, Aborting");
  }
}

}  // namespace

void analyzeModule(QelRun& run) {
  run.scanner.nextCommandWord(true);  // the module name
  moduleBlock(run, nullptr);
}

void handleModule(QelRun& run, std::string_view /*name: not used*/) {
  moduleBlock(run, &run.moduleFile);
}

}  // namespace kvn::qel
