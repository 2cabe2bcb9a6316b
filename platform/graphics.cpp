/*
 * Keeps the program's screen, colour and frame state and passes drawing on to the drivers. A
 * drawing call changes screen_ first and then tells every driver, while two flags record what was
 * drawn since the last frame and decide when a pause, key read, clear or redraw completes one.
 * Drawing is ignored until a start succeeds and again after close; pauses and key reads still work
 * then, through a plain wait and standard input.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/bitmap_font.h"
#include "platform/graphics_driver.h"
#include "platform/graphics_driver_list.h"
#include "platform/keyboard.h"
#include "platform/stop_signals.h"

namespace kvn {
namespace {

// Closes graphics when the process ends without passing the end-of-program
// chain, so that files are complete at every end.
void closeAtExit() { graphics().close(); }

// The end-of-input character a key read gives when the input has ended.
constexpr int kEndOfInputKey = 26;
// How often a pause looks for a stop signal.
constexpr long kStopCheckMillis = 20;

// Waits `millis` milliseconds, or until a stop signal arrives.
void waitMillis(long millis) {
  // The steady clock keeps the wait's length right when the host's clock is set. Sleeping in short
  // slices lets a stop signal end a long wait early.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  while (stopSignal() == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        end - now, std::chrono::milliseconds(kStopCheckMillis)));
  }
}

}  // namespace

GraphicsDevice::GraphicsDevice() = default;
GraphicsDevice::~GraphicsDevice() = default;

void GraphicsDevice::start() { start(std::getenv("KAVRIN_GRAPHICS")); }

void GraphicsDevice::reset() {
  close();
  drivers_.clear();
  screen_.clear();
  colour_ = 15;
  drawnInColour_ = drawnSinceFrame_ = false;
  result_ = graphics_results::ok;
  message_.clear();
  writeFailures_.clear();
}

void GraphicsDevice::start(const char* setting) {
  reset();
  const std::vector<std::string> words =
      setting && *setting ? splitDriverList(setting) : defaultDriverList();
  std::vector<std::unique_ptr<GraphicsDriver>> drivers;
  for (const std::string& word : words) {
    std::unique_ptr<GraphicsDriver> driver;
    // A failure returns with the result and message filled in and graphics closed; the drivers
    // made so far are released unstarted.
    if (!createDriver(word, driver, result_, message_)) return;
    // A word may succeed without giving a driver.
    if (driver) drivers.push_back(std::move(driver));
  }
  start(std::move(drivers));
}

void GraphicsDevice::start(std::vector<std::unique_ptr<GraphicsDriver>> drivers) {
  reset();
  for (auto& driver : drivers) {
    if (!driver->start(result_, message_)) {
      // A driver that fails without naming a reason must not leave the result reading as ok.
      if (result_ == graphics_results::ok) result_ = graphics_results::noDisplay;
      return;  // the drivers started so far are released with `drivers`
    }
  }
  drivers_ = std::move(drivers);
  // The static initialiser registers the exit handler once, at the first successful start, however
  // often graphics start again.
  static const bool closeRegistered = std::atexit(closeAtExit) == 0;
  (void)closeRegistered;
  open_ = true;
  for (auto& driver : drivers_) driver->opened();
}

std::string GraphicsDevice::errorText(int code) const {
  // The detailed message belongs to the latest result only; other codes get the general text.
  if (code == result_ && !message_.empty()) return message_;
  switch (code) {
    case graphics_results::ok: return "No error";
    case graphics_results::noDisplay: return "Graphics hardware not detected";
    case graphics_results::notBuiltIn: return "Graphics driver is not built in";
    case graphics_results::cannotCreate: return "Cannot create a graphics file";
    case graphics_results::unknownDevice: return "Unknown graphics device";
    case graphics_results::libraryMissing: return "Cannot load a graphics library";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

void GraphicsDevice::setColour(int colour) {
  if (!open_) return;
  colour_ = colour & 0xFF;
  // Colour 0 is the background, so choosing it after coloured drawing usually begins an erase: the
  // picture is completed as a frame before it is wiped.
  if (colour_ == 0 && drawnInColour_) completeFrame();
  for (auto& driver : drivers_) driver->colourSet(colour_);
}

void GraphicsDevice::line(int x1, int y1, int x2, int y2) {
  if (!open_) return;
  screen_.drawLine(x1, y1, x2, y2, static_cast<std::uint8_t>(colour_));
  drawnSinceFrame_ = true;
  if (colour_ != 0) drawnInColour_ = true;
  for (auto& driver : drivers_) driver->lineDrawn(x1, y1, x2, y2, screen_);
}

// lastFrame is the caller's record of the frame in which its object was last drawn. An object
// drawn in frame 5 and drawn again while frame_ is still 5 completes that frame, then records 6.
// Drawing in colour 0 does not count.
void GraphicsDevice::objectDrawing(std::uint64_t& lastFrame) {
  if (!open_ || colour_ == 0) return;
  if (lastFrame == frame_ && drawnSinceFrame_) completeFrame();
  lastFrame = frame_;
}

void GraphicsDevice::clearScreen(int colour) {
  if (!open_) return;
  if (drawnSinceFrame_) completeFrame();
  const auto fill = static_cast<std::uint8_t>(colour & 0xFF);
  screen_.fill(fill);
  drawnSinceFrame_ = true;
  // A clear to colour 0 leaves drawnInColour_ false, so a following setColour(0) does not complete
  // an empty frame.
  if (fill != 0) drawnInColour_ = true;
  for (auto& driver : drivers_) driver->screenCleared(fill, screen_);
}

void GraphicsDevice::drawText(int x, int y, std::string_view text) {
  if (!open_) return;
  // The qualifier reaches the free function; the bare name would find this method.
  kvn::drawText(screen_, x, y, text, static_cast<std::uint8_t>(colour_));
  drawnSinceFrame_ = true;
  if (colour_ != 0) drawnInColour_ = true;
  for (auto& driver : drivers_) driver->textDrawn(x, y, text, screen_);
}

void GraphicsDevice::pause(long millis) {
  if (millis < 0) millis = 0;
  if (!open_) {
    waitMillis(millis);
    return;
  }
  // The drawing becomes a frame first, so that a driver can count the pause toward it, as the GIF
  // driver does. With graphics open, any waiting is left to the drivers.
  if (drawnSinceFrame_) completeFrame();
  for (auto& driver : drivers_) driver->paused(millis, screen_);
}

bool GraphicsDevice::keyWaiting() {
  if (open_) {
    for (auto& driver : drivers_) {
      bool waiting = false;
      // The first driver that handles keys answers; standard input is asked only when none does.
      if (driver->keyWaiting(waiting)) return waiting;
    }
  }
  return keyWaitingOnStdin();
}

int GraphicsDevice::nextKey() {
  if (open_) {
    // Completes the pending drawing so that it can be seen before the read blocks.
    if (drawnSinceFrame_) completeFrame();
    for (auto& driver : drivers_) {
      int key = 0;
      if (driver->nextKey(key)) return key;
    }
  }
  const int key = readKeyFromStdin();
  return key < 0 ? kEndOfInputKey : key;
}

void GraphicsDevice::completeFrame() {
  // The flags are cleared and the frame counted before the drivers are told, so a call back into
  // the device finds the new frame begun.
  drawnInColour_ = drawnSinceFrame_ = false;
  ++frame_;
  for (auto& driver : drivers_) driver->frameComplete(screen_);
}

void GraphicsDevice::close() {
  if (!open_) return;
  // Cleared first, so that a nested close, or the one at process exit, returns at once and no
  // driver is closed twice.
  open_ = false;
  // The drivers stay until the next start: a driver may close graphics
  // from inside one of its own operations (the window being closed).
  for (auto& driver : drivers_) {
    driver->closed(screen_);
    std::string failure = driver->writeFailure();
    if (!failure.empty()) writeFailures_.push_back(std::move(failure));
  }
}

std::vector<std::string> GraphicsDevice::takeWriteFailures() {
  // Taking empties the list, so each failure is handed out once.
  return std::exchange(writeFailures_, {});
}

void GraphicsDevice::waitForKey() {
  if (open_) {
    if (drawnSinceFrame_) completeFrame();
    for (auto& driver : drivers_) {
      if (driver->waitForKey(screen_)) return;
    }
  }
  readKeyFromStdin();
}

GraphicsDevice& graphics() {
  // Never destroyed: the device must outlive every exit action.
  static GraphicsDevice* device = new GraphicsDevice;
  return *device;
}

}  // namespace kvn
