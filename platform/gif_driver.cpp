#include "platform/gif_driver.h"

namespace kvn {

std::unique_ptr<GraphicsDriver> makeGifDriver(std::string) { return nullptr; }

}  // namespace kvn
