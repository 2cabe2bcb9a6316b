#include "platform/trace_driver.h"

#include <cstdio>

#include "platform/framebuffer.h"

namespace kvn {

bool TraceDriver::start(int& resultCode, std::string& message) {
  return file_.create(resultCode, message);
}

void TraceDriver::writeLine(const char* text) {
  if (file_.stream()) std::fputs(text, file_.stream());
}

void TraceDriver::opened() {
  char text[48];
  std::snprintf(text, sizeof text, "init %d %d\n", Framebuffer::width - 1, Framebuffer::height - 1);
  writeLine(text);
}

void TraceDriver::colourSet(int colour) {
  char text[32];
  std::snprintf(text, sizeof text, "color %d\n", colour);
  writeLine(text);
}

void TraceDriver::lineDrawn(int x1, int y1, int x2, int y2, const Framebuffer&) {
  char text[64];
  std::snprintf(text, sizeof text, "line %d %d %d %d\n", x1, y1, x2, y2);
  writeLine(text);
}

void TraceDriver::closed(const Framebuffer&) {
  writeLine("close\n");
  file_.finish();
}

}  // namespace kvn
