// The window of the playground page: the canvas, drawn by the page from
// the frames the worker running the script sends it. Like the window, it
// opens at the first line drawn and shows at most 60 frames a second (a
// frame that completes sooner waits for its turn, so animations run at
// the window's pace); closing graphics and the key wait show the final
// picture. Clearing the screen or drawing text opens it as a line does; a
// pause shows the frame and waits. Keys are left to the keyboard layer
// (platform/keyboard.h), as the key wait is.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/palette.h"
#include "platform/stop_signals.h"
#include "platform/window_driver.h"

// Hands the page a copy of the screen's colour indices (row-major).
EM_JS(void, kavrin_page_show_frame, (const std::uint8_t* pixels, int size), {
  Module["showFrame"](HEAPU8.slice(pixels, pixels + size));
});

// Hands the page the 256 colours, three bytes (r, g, b) each.
EM_JS(void, kavrin_page_show_palette, (const std::uint8_t* colours, int size), {
  Module["showPalette"](HEAPU8.slice(colours, colours + size));
});

namespace kvn {
namespace {

constexpr double kFrameMillis = 1000.0 / 60.0;

class PageWindowDriver : public GraphicsDriver {
 public:
  bool start(int&, std::string&) override {
    std::array<std::uint8_t, 256 * 3> colours{};
    for (std::size_t i = 0; i < colourPalette().size(); ++i) {
      colours[3 * i] = colourPalette()[i].r;
      colours[3 * i + 1] = colourPalette()[i].g;
      colours[3 * i + 2] = colourPalette()[i].b;
    }
    kavrin_page_show_palette(colours.data(), static_cast<int>(colours.size()));
    return true;
  }

  void lineDrawn(int, int, int, int, const Framebuffer& screen) override {
    if (!opened_) {
      opened_ = true;
      show(screen);
    }
  }

  void screenCleared(int, const Framebuffer& screen) override { lineDrawn(0, 0, 0, 0, screen); }
  void textDrawn(int, int, std::string_view, const Framebuffer& screen) override {
    lineDrawn(0, 0, 0, 0, screen);
  }

  void frameComplete(const Framebuffer& screen) override {
    waitUntil(lastShown_ + kFrameMillis);
    show(screen);
  }

  void paused(long millis, const Framebuffer&) override {
    waitUntil(emscripten_get_now() + static_cast<double>(millis));
  }

  void closed(const Framebuffer& screen) override {
    if (opened_) show(screen);
  }

  bool waitForKey(const Framebuffer& screen) override {
    if (opened_) show(screen);
    return false;
  }

 private:
  // The worker has no way to sleep without giving up the script's stack:
  // it waits the time out, ending early on a stop signal.
  static void waitUntil(double end) {
    while (emscripten_get_now() < end && stopSignal() == 0) {
    }
  }

  void show(const Framebuffer& screen) {
    kavrin_page_show_frame(screen.data(), Framebuffer::width * Framebuffer::height);
    lastShown_ = emscripten_get_now();
    opened_ = true;
  }

  bool opened_ = false;
  double lastShown_ = 0;
};

}  // namespace

std::unique_ptr<GraphicsDriver> makeWindowDriver() { return std::make_unique<PageWindowDriver>(); }

bool windowDisplayReachable() { return true; }

}  // namespace kvn
