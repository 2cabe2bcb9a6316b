/*
 * Runs the source through the scanner in two passes, one getCommand per command. buildSymbolTable
 * sends MODULE to analyzeModule and passes over the rest; parseCommands goes through
 * processCommand, which picks a handler by cmdCode. Neither pass rewinds, so restartSource must be
 * called between them.
 */
#include "objc/passes.h"

#include "objc/complex_object.h"
#include "objc/module_command.h"
#include "objc/qel_stop.h"
#include "objc/simple_object.h"
#include "platform/console.h"

namespace kvn::qel {

void buildSymbolTable(QelRun& run) {
  SourceScanner& scanner = run.scanner;
  const bool echo = run.options.echoParse;
  if (echo) consoleWriteLine("Starting first pass to build symbol table");
  // An unknown command ends this pass without a report; parseCommands reports it when it gets
  // there.
  for (commandType ct = scanner.getCommand(); ct != ctEOF && ct != ctError;
       ct = scanner.getCommand()) {
    stopOnSignal();
    if (ct == ctNone) continue;
    if (echo) consoleWrite("Analyzing Qel Command : " + scanner.cmdText);
    if (ct == ctModule) {
      analyzeModule(run);
    } else {
      // Reads up to the command's end, so that getCommand does not take a continuation line for a
      // new command.
      scanner.skipCommand();
    }
    if (echo) consoleWriteLine();
  }
  if (echo) consoleWriteLine("Starting second pass to parse input program");
}

void processCommand(QelRun& run) {
  SourceScanner& scanner = run.scanner;
  const std::string name = scanner.nextCommandWord(true);
  if (run.options.echoParse) consoleWrite(" " + name);
  switch (scanner.cmdCode) {
    case ctModule:
      handleModule(run, name);
      break;
    case ctSimpleObject:
      handleSimpleObject(run, name);
      break;
    case ctComplexObject:
      handleComplexObject(run, name);
      break;
    default:
      scanner.skipCommand();
      break;
  }
}

void parseCommands(QelRun& run) {
  SourceScanner& scanner = run.scanner;
  const bool echo = run.options.echoParse;
  for (commandType ct = scanner.getCommand(); ct != ctEOF && ct != ctError;
       ct = scanner.getCommand()) {
    stopOnSignal();
    if (ct == ctNone) continue;
    if (echo) consoleWrite("Processing Qel command : " + scanner.cmdText);
    processCommand(run);
    if (echo) consoleWriteLine();
  }
  // A line beginning with EOF is classed as ctError, but its cmdText is then the same as at the
  // real end.
  if (scanner.cmdText != "EOF") scanner.error(ExitCode::commandError, scanner.cmdText + " is not a valid command");
  consoleWriteLine("Normal Source File - End Parser Processing");
}

}  // namespace kvn::qel
