/*
 * Records graphics calls as text lines, in the order they arrive, in a file that start creates and
 * closed finishes. Lines are built from the arguments alone; the framebuffer's pixels are not
 * read.
 */
#include "platform/trace_driver.h"

#include <cstdio>
#include <string>

#include "platform/framebuffer.h"

namespace kvn {

bool TraceDriver::start(int& resultCode, std::string& message) {
  return file_.create(resultCode, message);
}

void TraceDriver::writeLine(const char* text) {
  // Without a stream the line is dropped.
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
  // Four 32-bit values of up to 11 characters need 5 + 44 + 3 + 1 = 53 characters, plus the
  // terminator.
  char text[64];
  std::snprintf(text, sizeof text, "line %d %d %d %d\n", x1, y1, x2, y2);
  writeLine(text);
}

void TraceDriver::screenCleared(int colour, const Framebuffer&) {
  char text[32];
  std::snprintf(text, sizeof text, "clear %d\n", colour);
  writeLine(text);
}

void TraceDriver::textDrawn(int x, int y, std::string_view text, const Framebuffer&) {
  char head[48];
  std::snprintf(head, sizeof head, "text %d %d \"", x, y);
  std::string line = head;
  for (const char c : text) {
    // Where char is signed, byte 0xE9 would be negative and print as FFFFFFE9; unsigned, it gives
    // \xE9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      line += '\\';
      line += c;
    } else if (byte < 32 || byte > 126) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      line += escaped;
    } else {
      line += c;
    }
  }
  line += "\"\n";
  // A zero byte in the text has become \x00 by now, so the C string is not cut short.
  writeLine(line.c_str());
}

void TraceDriver::paused(long millis, const Framebuffer&) {
  char text[32];
  std::snprintf(text, sizeof text, "pause %ld\n", millis);
  writeLine(text);
}

void TraceDriver::closed(const Framebuffer&) {
  writeLine("close\n");
  file_.finish();
}

}  // namespace kvn
