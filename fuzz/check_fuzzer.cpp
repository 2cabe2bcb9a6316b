// Fuzzes `kavrin --check`: each input is a script, loaded for checking
// (no global declaration run) and read whole, every statement and
// expression of every routine, as the check reads it. Nothing is run. Its
// seeds are the script harness's corpus.
#include <cstddef>
#include <cstdint>

#include "engine3d/script/interpreter3d.h"
#include "harness_support.h"
#include "interp/large_stack.h"
#include "interp/script_check.h"

namespace {

void checkInput() {
  kvn::Interpreter3d interpreter;
  interpreter.checkOnly = true;
  try {
    interpreter.loadScript("input.kvn");
  } catch (const kvn::ScriptAbort&) {
    return;
  }
  // The findings, not their report: writing them would only slow the run.
  static_cast<void>(kvn::checkScript(interpreter));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kvn::fuzz::prepareProcess(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvn::runOnLargeStack([&] {
    kvn::fuzz::untilProgramEnd([&] {
      kvn::fuzz::writeInputFile("input.kvn", data, size);
      checkInput();
    });
  });
  return 0;
}
