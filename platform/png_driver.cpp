#include "platform/png_driver.h"

namespace kvn {

std::unique_ptr<GraphicsDriver> makePngDriver(std::string) { return nullptr; }

}  // namespace kvn
