// qel: the object-language compiler.
#include <string>
#include <vector>

#include "objc/driver.h"
#include "platform/runtime_error.h"
#include "platform/stop_signals.h"

int main(int argc, char** argv) {
  kvn::installOutOfMemoryHandler();
  kvn::installStopSignalHandlers();
  // argv[0], the program's own name, is left out; what runQel returns becomes the exit code of the
  // process.
  std::vector<std::string> args(argv + 1, argv + argc);
  return kvn::qel::runQel(args);
}
