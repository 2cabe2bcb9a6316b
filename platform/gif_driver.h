// The GIF driver (gif:PATH): an animated GIF of the frames that loops
// forever, 2/100 s per frame, or as long as the pauses that follow a
// frame (in hundredths of a second, at most 655.35 s); the screen at
// close is the last frame when it differs from the one before, so the
// file has at least one frame.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics_driver.h"

namespace kvn {

// Null when the build has no GIF support.
std::unique_ptr<GraphicsDriver> makeGifDriver(std::string path);

}  // namespace kvn
