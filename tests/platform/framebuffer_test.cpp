/*
 * Checks which pixels a line sets, first against lists written by hand, then against a slow
 * reference that walks the whole line and keeps the points on the screen. The comparison shows
 * that clipping does not shift the pixels that remain. Lines with extreme ends test the range of
 * the arithmetic.
 */
#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <utility>

namespace kvn {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Colour 0 counts as not drawn, so the tests draw in other colours.
Pixels drawnPixels(const Framebuffer& fb) {
  Pixels p;
  for (int y = 0; y < Framebuffer::height; ++y)
    for (int x = 0; x < Framebuffer::width; ++x)
      if (fb.pixel(x, y) != 0) p.insert({x, y});
  return p;
}

// The pixels of the whole line that lie on the screen, stepping every
// point of the longer axis.
Pixels referenceLine(int x1, int y1, int x2, int y2) {
  Pixels p;
  // The ends are widened before the subtraction, so that it cannot overflow an int.
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const long long n = std::max(dx, dy);
  for (long long i = 0; i <= n; ++i) {
    long long x, y;
    if (dx >= dy) {
      x = x1 + sx * i;
      // Adding dx before dividing by 2 * dx rounds to the nearest pixel, with halves going away
      // from the start. From (0, 0) to (4, 2), step 1 gives (4 + 4) / 8 = 1 and step 2 gives (8 +
      // 4) / 8 = 1. A single point has n = 0 and must not reach the division.
      y = y1 + sy * (n == 0 ? 0 : (2 * i * dy + dx) / (2 * dx));
    } else {
      y = y1 + sy * i;
      x = x1 + sx * ((2 * i * dx + dy) / (2 * dy));
    }
    if (x >= 0 && x < Framebuffer::width && y >= 0 && y < Framebuffer::height)
      p.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return p;
}

TEST(Framebuffer, DrawsEndPointsAndTheStepsBetween) {
  struct Case { int x1, y1, x2, y2; Pixels expected; };
  const Case cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {2, 3, 2, 1, {{2, 1}, {2, 2}, {2, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
      {639, 479, 639, 479, {{639, 479}}},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    fb.drawLine(c.x1, c.y1, c.x2, c.y2, 7);
    EXPECT_EQ(drawnPixels(fb), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(Framebuffer, ClippingKeepsExactlyThePixelsOfTheWholeLine) {
  // The fixed seed gives the same lines on a repeated run with the same library.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> far(-40000, 40000), near(-200, 900);
  for (int n = 0; n < 300; ++n) {
    // Even rounds put the first end far out in x, odd rounds the second end far out in y, so both
    // flat and steep lines get clipped.
    const bool wide = n % 2 == 0;
    const int x1 = wide ? far(rng) : near(rng), y1 = near(rng);
    const int x2 = near(rng), y2 = wide ? near(rng) : far(rng);
    Framebuffer fb;
    fb.drawLine(x1, y1, x2, y2, 3);
    ASSERT_EQ(drawnPixels(fb), referenceLine(x1, y1, x2, y2))
        << x1 << "," << y1 << " " << x2 << "," << y2;
  }
}

TEST(Framebuffer, LinesEntirelyOffTheScreenAndExtremeEndsDrawNothingWrong) {
  Framebuffer fb;
  fb.drawLine(-10, -10, -1, 500, 9);
  fb.drawLine(700, 0, 800, 479, 9);
  fb.drawLine(-2147483647, 5, -2147483647, 400, 9);
  EXPECT_TRUE(drawnPixels(fb).empty());
  // The ends lie 4294967294 apart, more than 32 signed bits hold, and still exactly the 640 pixels
  // of row 10 must be set.
  fb.drawLine(-2147483647, 10, 2147483647, 10, 9);
  EXPECT_EQ(drawnPixels(fb).size(), 640u);
  EXPECT_EQ(fb.pixel(0, 10), 9);
}

}  // namespace
}  // namespace kvn
