#include "platform/exit_actions.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kvn {
namespace {

// The one chain of the process, most recent action last.
std::vector<ExitAction>& chain() {
  static std::vector<ExitAction> actions;
  return actions;
}

}  // namespace

void pushExitAction(ExitAction action) { chain().push_back(std::move(action)); }

void endProgram(int exitCode) {
  auto& actions = chain();
  while (!actions.empty()) {
    ExitAction action = std::move(actions.back());
    actions.pop_back();
    if (action) action();
  }
  std::fflush(nullptr);
  std::exit(exitCode);
}

}  // namespace kvn
