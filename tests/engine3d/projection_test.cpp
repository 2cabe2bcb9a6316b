/*
 * Checks how world points become 16-bit screen coordinates on a 640 by 480 screen, in parallel and
 * in perspective projection. A shared fixture projects tables of points and compares both
 * coordinates; the rounding helper is tested by itself. Projection starts out parallel, and
 * setPerspective() affects the calls made after it.
 */
#include "engine3d/projection.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>


namespace kvn {
namespace {

struct Case {
  point3d p;
  int sX;
  int sY;
};

// The screen of the graphics device: 640 x 480.
class ScreenProjection : public ::testing::Test {
 protected:
  void expectProjections(std::initializer_list<Case> cases) const {
    for (const Case& c : cases) {
      const screenPoints s = projection.project(c.p);
      EXPECT_EQ(s.sX, c.sX) << c.p.x << "," << c.p.y << "," << c.p.z;
      EXPECT_EQ(s.sY, c.sY) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
  }

  Projection projection{639, 479};
};

TEST_F(ScreenProjection, Parallel) {
  expectProjections({
      {{0, 0, 0}, 320, 240},      // 319.5 and 239.5 round away from zero
      {{100, 0, 0}, 365, 273},
      {{0, 100, 0}, 274, 273},
      {{0, 0, 100}, 320, 192},
  });
}

TEST_F(ScreenProjection, Perspective) {
  // The points at z -500 and -600 land on the screen's centre whatever their x and y.
  projection.setPerspective(true);
  expectProjections({
      {{100, 100, 0}, 383, 192},
      {{100, 100, 500}, 447, 144},
      {{0, 0, 0}, 320, 240},
      {{0, 0, -600}, 320, 240},
      {{50, -70, -500}, 320, 240},
  });
}

TEST_F(ScreenProjection, FarPointsAreClampedToSixteenBits) {
  // The NaN is in z, which here reaches just the vertical coordinate: sY becomes 0 and sX stays
  // 320.
  expectProjections({
      {{1e30, 0, 0}, 32767, 32767},
      {{-1e30, 0, 0}, -32768, -32768},
      {{0, 0, std::numeric_limits<double>::quiet_NaN()}, 320, 0},
  });
  projection.setPerspective(true);
  expectProjections({{{1e6, -1e6, 1e6}, 32767, 32767}});
}

TEST(RoundToScreen, HalvesGoAwayFromZero) {
  EXPECT_EQ(roundToScreen(2.5), 3);
  EXPECT_EQ(roundToScreen(-2.5), -3);
  EXPECT_EQ(roundToScreen(2.4999), 2);
  // Rounding comes before the limit matters: 32767.4 rounds to a value that fits, while -32768.6
  // rounds to -32769 and is held at -32768.
  EXPECT_EQ(roundToScreen(32767.4), 32767);
  EXPECT_EQ(roundToScreen(-32768.6), -32768);
}

}  // namespace
}  // namespace kvn
