/*
 * Brackets a graphics session: the exit action is registered before the device starts, so the
 * ending after a failed start closes the device too.
 */
#include "engine3d/graphics_output.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/exit_actions.h"
#include "platform/graphics.h"
#include "platform/runtime_error.h"

namespace kvn {

void startGraphics() {
  pushExitAction(stopGraphics);
  GraphicsDevice& device = graphics();
  device.start();
  const int result = device.resultCode();
  if (result != graphics_results::ok) {
    consoleWriteLine("Graphics error: " + device.errorText(result));
    endProgram(1);
  }
  setBeforeReportAction(stopGraphics);
}

void stopGraphics() {
  GraphicsDevice& device = graphics();
  device.close();
  // Asked for after close, since closing completes the recorded files and can itself add failures.
  const std::vector<std::string> failures = device.takeWriteFailures();
  for (const std::string& failure : failures) consoleWriteLine("Graphics error: " + failure);
  if (!failures.empty()) failProgramEnd(1);
}

}  // namespace kvn
