// kavrin: the script interpreter. Enters graphics mode, reads its command
// line, loads the script, runs MAIN, waits for a key and ends.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime_error.h"

#include "engine3d/graphics_output.h"
#include "engine3d/script/interpreter3d.h"
#include "interp/command_line.h"
#include "interp/large_stack.h"
#include "platform/console.h"
#include "platform/exit_actions.h"
#include "platform/graphics.h"
#include "platform/io_result.h"
#include "platform/stop_signals.h"

namespace {

[[noreturn]] void runProgram(const std::vector<std::string>& words) {
  std::unique_ptr<kvn::Interpreter3d> interpreter;
  const kvn::FaultLocationScope location([&interpreter] {
    return interpreter ? interpreter->faultLocation() : std::string();
  });
  kvn::startGraphics();
  const std::string scriptFileName = kvn::parseCommandLine(words);
  interpreter = std::make_unique<kvn::Interpreter3d>();
  interpreter->library.modules.scriptArguments = kvn::scriptArguments(words);
  try {
    interpreter->loadScript(scriptFileName);
    interpreter->run("MAIN");
  } catch (const kvn::ScriptAbort&) {
    kvn::endProgram(100);
  }
  kvn::endProgramOnStopSignal();
  // The files MAIN left open and the console output are written out now,
  // so that a failure is reported as the failed write it is.
  if (const int code = interpreter->openFiles->closeAll()) kvn::runtimeError(code);
  kvn::consoleFlush();
  if (kvn::consoleFailed()) kvn::runtimeError(kvn::io_codes::diskWriteError);
  kvn::graphics().waitForKey();
  kvn::endProgramOnStopSignal();
  interpreter.reset();
  kvn::endProgram(0);
}

}  // namespace

int main(int argc, char** argv) {
  kvn::installOutOfMemoryHandler();
  kvn::installStopSignalHandlers();
  const std::vector<std::string> words(argv + 1, argv + argc);
  // The script's thread takes the stop signals, so that they interrupt
  // its reads of standard input.
  kvn::holdStopSignals();
  kvn::runOnLargeStack([&words] {
    kvn::takeStopSignals();
    runProgram(words);
  });
  return 0;
}
