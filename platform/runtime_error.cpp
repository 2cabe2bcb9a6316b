#include "platform/runtime_error.h"

#include <new>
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

namespace {

char* memoryReserve = nullptr;  // released when memory runs out

void outOfMemory() {
  delete[] memoryReserve;
  memoryReserve = nullptr;
  std::set_new_handler(nullptr);
  runtimeError(runtime_codes::outOfMemory);
}

}  // namespace

void installOutOfMemoryHandler() {
  if (memoryReserve == nullptr) memoryReserve = new char[1 << 20];
  std::set_new_handler(outOfMemory);
}

void runtimeError(int code) {
  runBeforeReportAction();
  consoleWriteLine("Runtime error " + std::to_string(code));
  endProgram(code);
}

}  // namespace kvn
