// The value of KAVRIN_GRAPHICS: driver words separated by commas, each
// "window", "none", "gif:PATH", "png:PATH" or "trace:PATH".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_driver.h"

namespace kvn {

// The words of the setting, split at every comma (empty words kept).
std::vector<std::string> splitDriverList(std::string_view setting);

// Creates the driver one word names; "none" gives a null driver. On an
// unknown word or a driver not in the build returns false with the
// result code and text.
bool createDriver(const std::string& word, std::unique_ptr<GraphicsDriver>& driver,
                  int& resultCode, std::string& message);

// The words used when the setting is unset (or empty): "window" when the
// build has a window driver and a display is reachable, else "none".
std::vector<std::string> defaultDriverList();

}  // namespace kvn
