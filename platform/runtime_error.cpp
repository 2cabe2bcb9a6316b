#include "platform/runtime_error.h"

#include <string>

#include "platform/console.h"
#include "platform/exit_actions.h"

namespace kvn {
namespace {

std::function<void()>& beforeReport() {
  static std::function<void()> action;
  return action;
}

}  // namespace

void setBeforeReportAction(std::function<void()> action) { beforeReport() = std::move(action); }

void runBeforeReportAction() {
  if (beforeReport()) beforeReport()();
}

void runtimeError(int code) {
  runBeforeReportAction();
  consoleWriteLine("Runtime error " + std::to_string(code));
  endProgram(code);
}

}  // namespace kvn
