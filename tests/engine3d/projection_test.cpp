#include "engine3d/projection.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine3d/graphics_output.h"

namespace kvn {
namespace {

class Projection : public ::testing::Test {
 protected:
  void SetUp() override {
    CalcAxisDeg();
    maxX = 639;
    maxY = 479;
  }
  void TearDown() override { perspectiveOn = false; }
};

struct Case {
  point3d p;
  int sX;
  int sY;
};

void expectProjections(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const screenPoints s = projectPoint(c.p);
    EXPECT_EQ(s.sX, c.sX) << c.p.x << "," << c.p.y << "," << c.p.z;
    EXPECT_EQ(s.sY, c.sY) << c.p.x << "," << c.p.y << "," << c.p.z;
  }
}

TEST_F(Projection, Parallel) {
  expectProjections({
      {{0, 0, 0}, 320, 240},      // 319.5 and 239.5 round away from zero
      {{100, 0, 0}, 365, 273},
      {{0, 100, 0}, 274, 273},
      {{0, 0, 100}, 320, 192},
  });
}

TEST_F(Projection, Perspective) {
  perspectiveOn = true;
  expectProjections({
      {{100, 100, 0}, 383, 192},
      {{100, 100, 500}, 447, 144},
      {{0, 0, 0}, 320, 240},
      {{0, 0, -600}, 320, 240},
      {{50, -70, -500}, 320, 240},
  });
}

TEST_F(Projection, FarPointsAreClampedToSixteenBits) {
  expectProjections({
      {{1e30, 0, 0}, 32767, 32767},
      {{-1e30, 0, 0}, -32768, -32768},
      {{0, 0, std::numeric_limits<double>::quiet_NaN()}, 320, 0},
  });
  perspectiveOn = true;
  expectProjections({{{1e6, -1e6, 1e6}, 32767, 32767}});
}

TEST(RoundToScreen, HalvesGoAwayFromZero) {
  EXPECT_EQ(roundToScreen(2.5), 3);
  EXPECT_EQ(roundToScreen(-2.5), -3);
  EXPECT_EQ(roundToScreen(2.4999), 2);
  EXPECT_EQ(roundToScreen(32767.4), 32767);
  EXPECT_EQ(roundToScreen(-32768.6), -32768);
}

}  // namespace
}  // namespace kvn
