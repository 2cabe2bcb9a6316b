#include "platform/window_driver.h"

#ifdef KAVRIN_HAVE_SDL2

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/exit_actions.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/stop_signals.h"
#include "platform/window_keys.h"
#include "platform/window_library.h"

namespace kvn {
namespace {

constexpr std::uint64_t kFrameMillis = 1000 / 60 + 1;   // at most 60 frames a second
constexpr std::uint64_t kPumpMillis = 50;               // events looked at while drawing
constexpr int kExitOnWindowClosed = 255;
constexpr int kStopCheckMillis = 100;                   // a stop signal ends the key wait
constexpr int kEndOfInputKey = 26;                      // a key read ended by a stop signal

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Whether a display may be reachable at all: a video system chosen
// explicitly (SDL_VIDEODRIVER, even empty) or a display named. Only then
// is the window library loaded.
bool displayNamed() {
  return std::getenv("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

// Reaches the display. Unless the video system is chosen explicitly
// (SDL_VIDEODRIVER), only a real display counts: an X or Wayland display
// named by DISPLAY or WAYLAND_DISPLAY, never an off-screen stand-in.
bool startVideo(const WindowLibrary& sdl) {
  sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window surface is drawn by the window system itself, not through
  // OpenGL: nothing runs in threads of its own.
  sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!sdl.SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    std::string systems;
    if (isSet("DISPLAY")) systems = "x11";
    if (isSet("WAYLAND_DISPLAY")) systems += systems.empty() ? "wayland" : ",wayland";
    if (systems.empty()) return false;
    sdl.SDL_SetHint(SDL_HINT_VIDEODRIVER, systems.c_str());
    const bool started = sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    sdl.SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
  }
  return sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// What a key typed as it went down: the code of a key that types a
// control character, WindowKeys::textFollows for a printable one (its
// character comes with the text event), or 0.
int keyCharacter(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_DELETE: return 127;
    default: break;
  }
  const bool plainKey = key.sym >= 32 && key.sym <= 126;
  if ((key.mod & KMOD_CTRL) && key.sym >= 'a' && key.sym <= 'z') return key.sym - 'a' + 1;
  if (!plainKey || (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) return 0;
  return WindowKeys::textFollows;
}

class WindowDriver : public GraphicsDriver {
 public:
  ~WindowDriver() override { shutDown(); }

  bool start(int& resultCode, std::string& message) override {
    if (displayNamed()) {
      const WindowLibrary& sdl = windowLibrary();
      if (!graphics_results::libraryLoaded(sdl.failure, resultCode, message)) return false;
      sdl_ = &sdl;
      if (startVideo(sdl)) return true;
    }
    resultCode = graphics_results::noDisplay;
    message = "Graphics hardware not detected";
    return false;
  }

  void lineDrawn(int, int, int, int, const Framebuffer&) override {
    if (!window_ && !windowFailed_) openWindow();
    const std::uint64_t now = sdl_->SDL_GetTicks64();
    if (now - lastPump_ >= kPumpMillis) {
      lastPump_ = now;
      handleEvents();
    }
  }

  void frameComplete(const Framebuffer& screen) override {
    if (!window_) return;
    const std::uint64_t due = lastShown_ + kFrameMillis;
    const std::uint64_t now = sdl_->SDL_GetTicks64();
    if (lastShown_ != 0 && now < due) sdl_->SDL_Delay(static_cast<std::uint32_t>(due - now));
    show(screen);
    handleEvents();
  }

  void screenCleared(int, const Framebuffer& screen) override { lineDrawn(0, 0, 0, 0, screen); }
  void textDrawn(int, int, std::string_view, const Framebuffer& screen) override {
    lineDrawn(0, 0, 0, 0, screen);
  }

  // The window waits, looking at its events, until the time is over or a
  // stop signal comes.
  void paused(long millis, const Framebuffer&) override {
    const std::uint64_t end = sdl_->SDL_GetTicks64() + static_cast<std::uint64_t>(millis);
    handleEvents();
    for (std::uint64_t now = sdl_->SDL_GetTicks64(); now < end && stopSignal() == 0;
         now = sdl_->SDL_GetTicks64()) {
      SDL_Event event;
      const auto slice = std::min<std::uint64_t>(end - now, kStopCheckMillis);
      if (sdl_->SDL_WaitEventTimeout(&event, static_cast<int>(slice))) handleEvent(event);
    }
  }

  void closed(const Framebuffer&) override { shutDown(); }

  bool waitForKey(const Framebuffer& screen) override {
    if (!window_) return false;
    show(screen);
    waitForEvents([this] { return keys_.anyKey(); });
    keys_.takeAnyKey();
    return true;
  }

  bool keyWaiting(bool& waiting) override {
    if (!window_) return false;
    handleEvents();
    waiting = keys_.characterWaiting();
    return true;
  }

  bool nextKey(int& key) override {
    if (!window_) return false;
    waitForEvents([this] { return keys_.characterWaiting(); });
    // The text of a key comes right after it: look once more before its
    // character is taken.
    handleEvents();
    key = keys_.characterWaiting() ? keys_.takeCharacter() : kEndOfInputKey;
    return true;
  }

 private:
  void openWindow() {
    window_ = sdl_->SDL_CreateWindow("kavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     Framebuffer::width, Framebuffer::height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
      windowFailed_ = true;
      return;
    }
    renderer_ = sdl_->SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
      sdl_->SDL_RenderSetLogicalSize(renderer_, Framebuffer::width, Framebuffer::height);
      texture_ = sdl_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, Framebuffer::width, Framebuffer::height);
    }
    pixels_.assign(static_cast<std::size_t>(Framebuffer::width) * Framebuffer::height, 0xFF000000u);
    refresh();
  }

  // Shows a frame: converts the colour indices and presents them.
  void show(const Framebuffer& screen) {
    const auto& palette = colourPalette();
    const std::uint8_t* src = screen.data();
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const Rgb& c = palette[src[i]];
      pixels_[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    if (texture_) {
      sdl_->SDL_UpdateTexture(texture_, nullptr, pixels_.data(), Framebuffer::width * 4);
    }
    refresh();
    lastShown_ = sdl_->SDL_GetTicks64();
    if (lastShown_ == 0) lastShown_ = 1;
  }

  // Presents the last frame again, scaled to the window.
  void refresh() {
    if (!renderer_) return;
    sdl_->SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl_->SDL_RenderClear(renderer_);
    if (texture_) sdl_->SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl_->SDL_RenderPresent(renderer_);
  }

  // Handles events until `done` holds or a stop signal comes.
  template <typename Done>
  void waitForEvents(Done done) {
    handleEvents();
    while (!done() && stopSignal() == 0) {
      SDL_Event event;
      if (sdl_->SDL_WaitEventTimeout(&event, kStopCheckMillis)) handleEvent(event);
    }
  }

  void handleEvents() {
    SDL_Event event;
    while (sdl_->SDL_PollEvent(&event)) handleEvent(event);
  }

  // Keys pressed in the window are kept, like a keyboard buffer, until a
  // key wait takes them.
  void handleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      keys_.keyDown(keyCharacter(event.key.keysym), event.key.keysym.sym);
    }
    if (event.type == SDL_TEXTINPUT) keys_.textTyped(static_cast<unsigned char>(event.text.text[0]));
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      // Closing the window ends the program at once, leaving graphics.
      endProgram(kExitOnWindowClosed);
    }
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      refresh();
    }
  }

  void shutDown() {
    if (texture_) sdl_->SDL_DestroyTexture(texture_);
    if (renderer_) sdl_->SDL_DestroyRenderer(renderer_);
    if (window_) sdl_->SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  const WindowLibrary* sdl_ = nullptr;  // set once started
  bool windowFailed_ = false;
  WindowKeys keys_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t lastShown_ = 0;
  std::uint64_t lastPump_ = 0;
};

}  // namespace

std::unique_ptr<GraphicsDriver> makeWindowDriver() { return std::make_unique<WindowDriver>(); }

bool windowDisplayReachable() {
  if (!displayNamed()) return false;
  const WindowLibrary& sdl = windowLibrary();
  return sdl.failure.empty() && startVideo(sdl);
}

}  // namespace kvn

#else

namespace kvn {

std::unique_ptr<GraphicsDriver> makeWindowDriver() { return nullptr; }

bool windowDisplayReachable() { return false; }

}  // namespace kvn

#endif
