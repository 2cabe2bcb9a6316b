// The graphics device: a 640 x 480 screen of 256 colours drawn by lines,
// shown or recorded by the drivers named in the setting KAVRIN_GRAPHICS.
//
// The setting names one driver or several separated by commas; every
// operation goes to each of them, and the start fails if any of them
// fails:
//   window      a real window (opened at the first line drawn)
//   gif:PATH    an animated GIF of the frames
//   png:PATH    a PNG of the screen as it stands when graphics are closed
//   trace:PATH  one text line per operation (init, color, line, clear,
//               text, pause, close)
//   none        draws into memory only
//   unset       window when it can be shown, otherwise none
// Files are created when graphics start, with the path resolved then, and
// put in place whole when graphics close (driver_file.h); a file that
// could not be written is named by takeWriteFailures after the close.
//
// A frame is complete when the drawing colour becomes 0 after lines were
// drawn in another colour (the start of erasing); just before an object
// is drawn in a colour other than 0 a second time since the last frame
// (a picture that builds up without erasing, such as a trail, is recorded
// step by step); when the screen is cleared or the script pauses after
// drawing; and at the key wait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"

namespace kvn {

class GraphicsDriver;

// Result codes of a start: 0 when every driver started, otherwise what
// stopped it. The failing driver also gives a text for its code.
namespace graphics_results {
inline constexpr int ok = 0;
inline constexpr int noDisplay = 1;      // "Graphics hardware not detected"
inline constexpr int notBuiltIn = 2;     // a driver not built in
inline constexpr int cannotCreate = 3;   // a file that cannot be created
inline constexpr int unknownDevice = 4;  // an unknown driver name
inline constexpr int libraryMissing = 5; // a library a driver needs cannot be loaded

// A driver's start when its library could not be loaded: the loader's text
// (empty when the library is there) becomes the start failure.
inline bool libraryLoaded(const std::string& failure, int& resultCode, std::string& message) {
  if (failure.empty()) return true;
  resultCode = libraryMissing;
  message = failure;
  return false;
}
}  // namespace graphics_results

class GraphicsDevice {
 public:
  GraphicsDevice();
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  // Reads KAVRIN_GRAPHICS and starts the driver(s); sets the result code.
  void start();
  // Starts the drivers named by `setting` (the value of KAVRIN_GRAPHICS;
  // nullptr when it is unset).
  void start(const char* setting);
  // Starts the given drivers (for tests and embedders).
  void start(std::vector<std::unique_ptr<GraphicsDriver>> drivers);
  int resultCode() const { return result_; }
  // The failing driver's text for the last result; a generic text for
  // other codes.
  std::string errorText(int code) const;
  int largestX() const { return Framebuffer::width - 1; }
  int largestY() const { return Framebuffer::height - 1; }

  void setColour(int colour);  // 0..255 (other values are cut to 8 bits)
  int colour() const { return colour_; }
  // Draws a one-pixel line in the drawing colour, clipped to the screen.
  void line(int x1, int y1, int x2, int y2);
  // Just before an object draws its lines. `lastFrame` is the object's
  // own mark (0 before its first draw): when the drawing colour is not 0
  // and the object was already drawn in such a colour since the last
  // frame, that frame is complete first; the mark then names the frame
  // being drawn.
  void objectDrawing(std::uint64_t& lastFrame);
  // Completes the frame drawn so far, then fills the screen with
  // `colour` (cut to 8 bits); the drawing colour stays.
  void clearScreen(int colour);
  // Draws `text` in the screen's font (platform/bitmap_font.h) in the
  // drawing colour, its first cell's top left corner at (x, y).
  void drawText(int x, int y, std::string_view text);
  // Completes the frame drawn so far, which is then shown for `millis`
  // milliseconds: a window waits that long, a recording takes it as the
  // frame's time, and without a window nobody waits. With graphics
  // closed, the program waits. A stop signal ends a wait early.
  void pause(long millis);
  // Whether a key that types a character is waiting, in the window when
  // one is open, else on standard input, where the end of the input
  // counts as a key (the character 26).
  bool keyWaiting();
  // The next such key's character code, waited for where keyWaiting
  // looks (the frame drawn so far is completed first); 26 at the end of
  // standard input.
  int nextKey();
  // Closes every driver; does nothing when not open.
  void close();
  // The texts of the drivers whose files could not be written ("Cannot
  // write PATH"), known once graphics are closed; each is given once.
  std::vector<std::string> takeWriteFailures();
  bool isOpen() const { return open_; }

  // The key wait after MAIN: completes the frame (when lines were drawn
  // since the last one), then waits for a key in the window when one is
  // open (a key pressed there earlier counts, like a keyboard buffer),
  // else for the next byte of standard input (raw mode on a terminal).
  // End of input ends the wait at once.
  void waitForKey();

  const Framebuffer& screen() const { return screen_; }

 private:
  void reset();
  void completeFrame();

  std::vector<std::unique_ptr<GraphicsDriver>> drivers_;
  Framebuffer screen_;
  int colour_ = 15;
  int result_ = graphics_results::ok;
  std::string message_;
  std::vector<std::string> writeFailures_;
  bool open_ = false;
  bool drawnInColour_ = false;   // lines in a nonzero colour since the last frame
  bool drawnSinceFrame_ = false; // any line since the last frame
  // The frame being drawn, counted from 1 over every start, so that no
  // object's mark from an earlier start names a later frame.
  std::uint64_t frame_ = 1;
};

// The one graphics device of the process.
GraphicsDevice& graphics();

}  // namespace kvn
