// One output of the graphics device: a window, a file or a trace. The
// device draws every line into its own framebuffer first and hands the
// drivers that screen with each event.
#pragma once

#include <string>
#include <string_view>

#include "platform/framebuffer.h"

namespace kvn {

class GraphicsDriver {
 public:
  virtual ~GraphicsDriver() = default;

  // Prepares the driver (creates its file, reaches the display). On
  // failure returns false and sets the result code and text.
  virtual bool start(int& resultCode, std::string& message) = 0;
  // Every driver of the device has started.
  virtual void opened() {}
  virtual void colourSet(int /*colour*/) {}
  // A line was drawn into `screen` (coordinates as passed).
  virtual void lineDrawn(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/,
                         const Framebuffer& /*screen*/) {}
  // The screen was cleared to `colour`.
  virtual void screenCleared(int /*colour*/, const Framebuffer& /*screen*/) {}
  // `text` was drawn in the font with its first cell's top left corner at
  // (x, y), as passed.
  virtual void textDrawn(int /*x*/, int /*y*/, std::string_view /*text*/,
                         const Framebuffer& /*screen*/) {}
  // The script pauses for `millis` milliseconds after the frame just
  // completed (if any): a window waits that long, a recording takes it as
  // the frame's time.
  virtual void paused(long /*millis*/, const Framebuffer& /*screen*/) {}
  // A frame is complete: `screen` is its picture.
  virtual void frameComplete(const Framebuffer& /*screen*/) {}
  // Graphics are closed; `screen` is the final picture.
  virtual void closed(const Framebuffer& /*screen*/) {}
  // After closed: the text for a write of the driver's file that failed
  // ("Cannot write PATH"); empty when everything was written.
  virtual std::string writeFailure() const { return {}; }
  // The key wait: returns true when the driver waited for the key itself
  // (an open window), false to leave the wait to standard input.
  virtual bool waitForKey(const Framebuffer& /*screen*/) { return false; }
  // Whether a key that types a character is waiting: returns true when
  // the driver reads the keys (an open window) and sets `waiting`; false
  // leaves the keys to standard input.
  virtual bool keyWaiting(bool& /*waiting*/) { return false; }
  // The next key that types a character, waited for: returns true when
  // the driver reads the keys and sets `key` to the character's code
  // (the end-of-input character 26 when a stop signal ends the wait).
  virtual bool nextKey(int& /*key*/) { return false; }
};

}  // namespace kvn
