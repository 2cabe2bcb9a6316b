#include "engine3d/graphics_output.h"

#include "platform/console.h"
#include "platform/exit_actions.h"
#include "platform/graphics.h"
#include "platform/runtime_error.h"

namespace kvn {

std::int16_t maxX = 639;
std::int16_t maxY = 479;

void startGraphics() {
  pushExitAction(stopGraphics);
  GraphicsDevice& device = graphics();
  device.initGraph();
  const int result = device.graphResult();
  if (result != graph_results::ok) {
    consoleWriteLine("Graphics error: " + device.grapherrorMsg(result));
    endProgram(1);
  }
  maxX = static_cast<std::int16_t>(device.getMaxX());
  maxY = static_cast<std::int16_t>(device.getMaxY());
  setBeforeReportAction(stopGraphics);
}

void stopGraphics() { graphics().closeGraph(); }

}  // namespace kvn
