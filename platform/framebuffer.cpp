/*
 * Draws lines into the pixel buffer with integer arithmetic only. drawLine walks the longer axis,
 * stepRange cuts the walk to the steps on the screen in that axis, and each step works out the
 * other coordinate from the whole line, so clipping shifts no pixel.
 */
#include "platform/framebuffer.h"

#include <algorithm>
#include <cstdlib>

namespace kvn {
namespace {

// Keeps 2 * i * minor within 64 bits, which ends at the limits of int could exceed.
constexpr std::int64_t kCoordinateBound = 1000000;

std::int64_t bounded(int v) {
  return std::clamp<std::int64_t>(v, -kCoordinateBound, kCoordinateBound);
}

// The steps i in [0, steps] at which start + dir * i lies in [0, size - 1].
bool stepRange(std::int64_t start, int dir, std::int64_t steps, std::int64_t size,
               std::int64_t& first, std::int64_t& last) {
  if (dir >= 0) {
    first = std::max<std::int64_t>(0, -start);
    last = std::min(steps, size - 1 - start);
  } else {
    // Going down from 700 on an axis of 640, the first step on the screen is 61, at 639.
    first = std::max<std::int64_t>(0, start - (size - 1));
    last = std::min(steps, start);
  }
  return first <= last;
}

}  // namespace

void Framebuffer::drawLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const std::int64_t ax = bounded(x1), ay = bounded(y1);
  const std::int64_t bx = bounded(x2), by = bounded(y2);
  const std::int64_t dx = std::llabs(bx - ax), dy = std::llabs(by - ay);
  const int sx = bx >= ax ? 1 : -1, sy = by >= ay ? 1 : -1;
  const bool xMajor = dx >= dy;
  const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const std::int64_t majorStart = xMajor ? ax : ay, minorStart = xMajor ? ay : ax;
  const int majorDir = xMajor ? sx : sy, minorDir = xMajor ? sy : sx;
  const std::int64_t majorSize = xMajor ? width : height, minorSize = xMajor ? height : width;

  std::int64_t first = 0, last = 0;
  if (!stepRange(majorStart, majorDir, major, majorSize, first, last)) return;
  for (std::int64_t i = first; i <= last; ++i) {
    // With major 4 and minor 2, steps 1, 2 and 3 give 8/8, 12/8 and 16/8: offsets 1, 1 and 2. A
    // single point has major 0 and must not divide.
    const std::int64_t offset = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
    const std::int64_t m = minorStart + minorDir * offset;
    // Skips instead of stopping, because a later step may come onto the screen.
    if (m < 0 || m >= minorSize) continue;
    const std::int64_t M = majorStart + majorDir * i;
    const std::int64_t px = xMajor ? M : m, py = xMajor ? m : M;
    pixels_[static_cast<std::size_t>(py * width + px)] = colour;
  }
}

}  // namespace kvn
