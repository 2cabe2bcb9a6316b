// kavrin: the script interpreter. Enters graphics mode, reads its command
// line, loads the script, runs MAIN, waits for a key and ends.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime_error.h"

#include "engine3d/graphics_output.h"
#include "engine3d/hdr3d.h"
#include "engine3d/script/interpreter3d.h"
#include "interp/command_line.h"
#include "interp/large_stack.h"
#include "platform/exit_actions.h"
#include "platform/graphics.h"

namespace {

[[noreturn]] void runProgram(const std::vector<std::string>& words) {
  std::unique_ptr<kvn::Interpreter3d> interpreter;
  const kvn::FaultLocationScope location([&interpreter] {
    return interpreter ? interpreter->faultLocation() : std::string();
  });
  kvn::CalcAxisDeg();
  kvn::startGraphics();
  const std::string scriptFileName = kvn::parseCommandLine(words);
  interpreter = std::make_unique<kvn::Interpreter3d>();
  try {
    interpreter->loadScript(scriptFileName);
    interpreter->run("MAIN");
  } catch (const kvn::ScriptAbort&) {
    kvn::endProgram(100);
  }
  kvn::graphics().waitForKey();
  interpreter.reset();
  kvn::endProgram(0);
}

}  // namespace

int main(int argc, char** argv) {
  kvn::installOutOfMemoryHandler();
  const std::vector<std::string> words(argv + 1, argv + argc);
  kvn::runOnLargeStack([&words] { runProgram(words); });
  return 0;
}
