/*
 * Updates the affine map in place instead of multiplying full matrices. Translations add to row 3,
 * while scales and rotations work on whole columns, row 3 included. The order of calls therefore
 * matters: a move by 5 in x followed by a scale by 2 ends as a move by 10, the other way round as
 * a move by 5.
 */
#include "engine3d/matrix3d.h"

#include <cmath>

#include "platform/real6.h"

namespace kvn {
namespace {

struct CosSin {
  double c;
  double s;
};

CosSin cosSinOfDegrees(double angle) {
  const double a = (angle / 180.0) * real6Pi();
  return {std::cos(a), std::sin(a)};
}

// Turns columns `from` and `to` of every row: from toward to.
void turnColumns(double (&m)[4][3], int from, int to, CosSin t) {
  for (auto& row : m) {
    // Both old values are read before either is written, since each result needs both. At 90
    // degrees the pair (1, 0) becomes (0, 1).
    const double a = row[from], b = row[to];
    row[from] = a * t.c - b * t.s;
    row[to] = b * t.c + a * t.s;
  }
}

}  // namespace

void matrix3d::init() {
  for (auto& row : m)
    for (double& v : row) v = 0.0;
  m[0][0] = m[1][1] = m[2][2] = 1.0;
}

void matrix3d::translate(double tx, double ty, double tz) {
  m[3][0] += tx;
  m[3][1] += ty;
  m[3][2] += tz;
}

void matrix3d::translateX(double d) { m[3][0] += d; }
void matrix3d::translateY(double d) { m[3][1] += d; }
void matrix3d::translateZ(double d) { m[3][2] += d; }

void matrix3d::scale(double sx, double sy, double sz) {
  for (auto& row : m) {
    row[0] *= sx;
    row[1] *= sy;
    row[2] *= sz;
  }
}

void matrix3d::scaleX(double f) {
  for (auto& row : m) row[0] *= f;
}
void matrix3d::scaleY(double f) {
  for (auto& row : m) row[1] *= f;
}
void matrix3d::scaleZ(double f) {
  for (auto& row : m) row[2] *= f;
}

void matrix3d::rotateX(double angle) { turnColumns(m, 1, 2, cosSinOfDegrees(angle)); }

void matrix3d::rotateY(double angle) {
  // z toward x: m0 := m0 c + m2 s; m2 := m2 c - m0 s.
  turnColumns(m, 2, 0, cosSinOfDegrees(angle));
}

void matrix3d::rotateZ(double angle) { turnColumns(m, 0, 1, cosSinOfDegrees(angle)); }

// The brackets fix the order of the additions; floating-point sums grouped differently can differ
// in the last bits.
point3d matrix3d::transformPoint(const point3d& p) const {
  point3d r;
  r.x = ((p.x * m[0][0] + p.y * m[1][0]) + p.z * m[2][0]) + m[3][0];
  r.y = ((p.x * m[0][1] + p.y * m[1][1]) + p.z * m[2][1]) + m[3][1];
  r.z = ((p.x * m[0][2] + p.y * m[1][2]) + p.z * m[2][2]) + m[3][2];
  return r;
}

}  // namespace kvn
