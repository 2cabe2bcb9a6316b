// Fuzzes the script loader and interpreter: each input is a script, loaded
// and run from MAIN in the work folder as kavrin runs it (graphics driver
// `none`, no key wait). A budget of statements and of memory, which only
// this harness sets, ends a script that would run forever or grow without
// end; the run then ends as any run does.
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine3d/graphics_output.h"
#include "engine3d/script/interpreter3d.h"
#include "harness_support.h"
#include "interp/large_stack.h"

namespace {

constexpr long kStatementBudget = 20000;
constexpr std::size_t kMemoryBudget = std::size_t{256} << 20;

struct BudgetSpent {};

class BudgetedInterpreter : public kvn::Interpreter3d {
 public:
  void statementStarting() override {
    if (++statements_ > kStatementBudget || __sanitizer_get_current_allocated_bytes() > kMemoryBudget) {
      throw BudgetSpent{};
    }
  }

 private:
  long statements_ = 0;
};

void runScript() {
  kvn::startGraphics();
  BudgetedInterpreter interpreter;
  try {
    interpreter.loadScript("input.kvn");
    interpreter.run("MAIN");
  } catch (const kvn::ScriptAbort&) {
  } catch (const BudgetSpent&) {
  }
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
      runScript();
    });
  });
  return 0;
}
