// The window driver: a real window (SDL2) showing the screen, opened at
// the first line, text or clear drawn. Frames are shown at most 60 per
// second, scaled to the window's size (nearest neighbour, the aspect
// kept); a pause waits with the window. Keys pressed in the window are
// kept until the key wait or the script's key reads take them
// (platform/window_keys.h). Closing the window ends the program at once
// (leaving graphics) with exit code 255; the window looks at its events
// while lines are drawn, at each frame, in a pause and in the key waits,
// which a stop signal also ends. The display connection, once made, stays
// open until the process ends.
#pragma once

#include <memory>

#include "platform/graphics_driver.h"

namespace kvn {

// Null when the build has no window support.
std::unique_ptr<GraphicsDriver> makeWindowDriver();

// True when the build has window support and a display can be reached.
bool windowDisplayReachable();

}  // namespace kvn
