#include "engine3d/matrix3d.h"

#include <gtest/gtest.h>

namespace kvn {
namespace {

void expectNear(const point3d& got, const point3d& want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_NEAR(got.z, want.z, 1e-9);
}

TEST(Matrix3d, StartsAsIdentity) {
  matrix3d m;
  expectNear(m.transformPoint({1, 2, 3}), {1, 2, 3});
}

TEST(Matrix3d, RotationsTurnTheStatedWay) {
  struct Case { void (matrix3d::*rotate)(double); point3d from; point3d to; };
  const Case cases[] = {
      {&matrix3d::rotateX, {0, 1, 0}, {0, 0, 1}},   // y toward z
      {&matrix3d::rotateY, {0, 0, 1}, {1, 0, 0}},   // z toward x
      {&matrix3d::rotateY, {1, 0, 0}, {0, 0, -1}},
      {&matrix3d::rotateZ, {1, 0, 0}, {0, 1, 0}},   // x toward y
  };
  for (const Case& c : cases) {
    matrix3d m;
    (m.*c.rotate)(90);
    expectNear(m.transformPoint(c.from), c.to);
  }
}

TEST(Matrix3d, EachOperationActsInWorldCoordinatesOnTheEarlierOnes) {
  matrix3d m;
  m.translate(10, 0, 0);
  m.rotateZ(90);            // the translation turns with the point
  expectNear(m.transformPoint({1, 0, 0}), {0, 11, 0});
  m.scaleY(2);
  expectNear(m.transformPoint({1, 0, 0}), {0, 22, 0});
  m.translateZ(-4);
  m.scale(1, 0.5, 3);
  expectNear(m.transformPoint({1, 0, 0}), {0, 11, -12});
}

TEST(Matrix3d, AnglesUseTheSixByteRealPi) {
  matrix3d m;
  m.rotateZ(180);
  const point3d p = m.transformPoint({1, 0, 0});
  EXPECT_DOUBLE_EQ(p.x, -1.0);
  EXPECT_NE(p.y, 0.0);  // pi is not exact, so sin(pi) is a tiny nonzero number
  EXPECT_NEAR(p.y, 0.0, 1e-11);
}

}  // namespace
}  // namespace kvn
