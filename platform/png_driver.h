// The PNG driver (png:PATH): the screen as it stands when graphics are
// closed, as an 8-bit paletted PNG.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics_driver.h"

namespace kvn {

// Null when the build has no PNG support.
std::unique_ptr<GraphicsDriver> makePngDriver(std::string path);

}  // namespace kvn
