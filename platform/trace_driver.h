// The trace driver (trace:PATH): one text line per operation, for tests:
// "init 639 479" after a successful start, "color C", "line X1 Y1 X2 Y2"
// with the coordinates as passed, "clear C", "text X Y "TEXT"" (a quote
// and a backslash written after a backslash, any byte outside 32..126 as
// \xHH), "pause MILLIS", "close".
#pragma once

#include <string>

#include "platform/driver_file.h"
#include "platform/graphics_driver.h"

namespace kvn {

class TraceDriver : public GraphicsDriver {
 public:
  explicit TraceDriver(std::string path) : file_(std::move(path)) {}

  bool start(int& resultCode, std::string& message) override;
  void opened() override;
  void colourSet(int colour) override;
  void lineDrawn(int x1, int y1, int x2, int y2, const Framebuffer& screen) override;
  void screenCleared(int colour, const Framebuffer& screen) override;
  void textDrawn(int x, int y, std::string_view text, const Framebuffer& screen) override;
  void paused(long millis, const Framebuffer& screen) override;
  void closed(const Framebuffer& screen) override;
  std::string writeFailure() const override { return file_.failure(); }

 private:
  void writeLine(const char* text);

  DriverFile file_;
};

}  // namespace kvn
