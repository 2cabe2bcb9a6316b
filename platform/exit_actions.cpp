#include "platform/exit_actions.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kvn {
namespace {

// The one end-of-program chain of the process, most recent action last,
// and the exit code a failure found while ending asks for.
struct EndOfProgram {
  std::vector<ExitAction> actions;
  int failureCode = 0;
};

EndOfProgram& ending() {
  static EndOfProgram state;
  return state;
}

}  // namespace

void pushExitAction(ExitAction action) { ending().actions.push_back(std::move(action)); }

void failProgramEnd(int exitCode) {
  if (ending().failureCode == 0) ending().failureCode = exitCode;
}

void endProgram(int exitCode) {
  auto& actions = ending().actions;
  while (!actions.empty()) {
    ExitAction action = std::move(actions.back());
    actions.pop_back();
    if (action) action();
  }
  std::fflush(nullptr);
  std::exit(exitCode != 0 ? exitCode : ending().failureCode);
}

}  // namespace kvn
