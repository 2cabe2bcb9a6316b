#include "platform/window_driver.h"

#include "platform/graphics.h"

namespace kvn {
namespace {

// Stands in until the real window exists: no display is ever found.
class NoDisplayWindow : public GraphicsDriver {
 public:
  bool start(int& resultCode, std::string& message) override {
    resultCode = graph_results::notDetected;
    message = "Graphics hardware not detected";
    return false;
  }
};

}  // namespace

std::unique_ptr<GraphicsDriver> makeWindowDriver() { return std::make_unique<NoDisplayWindow>(); }

bool windowDisplayReachable() { return false; }

}  // namespace kvn
