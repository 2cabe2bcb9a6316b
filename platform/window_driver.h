// The window driver: a real window (SDL2) showing the screen, opened at
// the first line drawn. Frames are shown at most 60 per second; a key in
// the window ends the key wait; closing the window ends the program with
// exit code 255.
#pragma once

#include <memory>

#include "platform/graphics_driver.h"

namespace kvn {

// Null when the build has no window support.
std::unique_ptr<GraphicsDriver> makeWindowDriver();

// True when the build has window support and a display can be reached.
bool windowDisplayReachable();

}  // namespace kvn
