// The placement of an object: an affine map kept as a 4 x 3 matrix, rows
// 0..2 the linear part and row 3 the translation. A point is a row vector
// (p' = p . M); every operation multiplies M on the right, so it acts in
// world coordinates on the result of all earlier ones.
#pragma once

#include "engine3d/hdr3d.h"

namespace kvn {

class matrix3d {
 public:
  matrix3d() { init(); }

  void init();  // identity

  void translate(double tx, double ty, double tz);
  void translateX(double d);
  void translateY(double d);
  void translateZ(double d);

  void scale(double sx, double sy, double sz);
  void scaleX(double f);
  void scaleY(double f);
  void scaleZ(double f);

  // Rotations about the world axes through the origin, angle in degrees:
  // a positive angle turns y toward z about x, z toward x about y and x
  // toward y about z. The translation row turns too.
  void rotateX(double angle);
  void rotateY(double angle);
  void rotateZ(double angle);

  // p . M, per column c: ((x m[0][c] + y m[1][c]) + z m[2][c]) + m[3][c].
  point3d transformPoint(const point3d& p) const;

  double m[4][3];
};

}  // namespace kvn
