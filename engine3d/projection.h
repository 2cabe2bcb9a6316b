// Projection of world points onto the screen: the virtual screen is 1000
// units square with its centre at (500, 500), scaled to the screen's
// largest x and y.
#pragma once

#include <cstdint>

#include "engine3d/hdr3d.h"

namespace kvn {

// Sines and cosines of the view angles of the parallel projection.
struct ViewAngles {
  double cosine_x = 0.0;
  double cosine_y = 0.0;
  double sine_x = 0.0;
  double sine_y = 0.0;
};

// How one run projects: the projection the script chose, the screen's
// largest x and y and the view angles. The 3D interpreter holds one.
class Projection {
 public:
  // The parallel projection onto a screen whose largest pixel coordinates
  // are `largestX` and `largestY`, at the view angles xAxis and yAxis.
  Projection(int largestX, int largestY);

  // Selects the projection: false (the start) the oblique parallel one,
  // true the perspective. Never marks objects stale.
  void setPerspective(bool on) { perspective_ = on; }
  bool perspective() const { return perspective_; }

  // The screen point of a world point, each coordinate rounded to the
  // nearest integer (halves away from zero) and clamped to 16 bits.
  //   parallel:    sX = round(((x cos_x + 500) - y cos_y) kx)
  //                sY = round((((500 - z) + x sin_x) + y sin_y) ky)
  //   perspective: z' = max(z + 500, 0)
  //                sX = round((x z' / 500 + 500) kx)
  //                sY = round((500 - y z' / 500) ky)
  // with kx = largestX / 1000 and ky = largestY / 1000.
  screenPoints project(const point3d& p) const;

 private:
  double kx_;
  double ky_;
  ViewAngles angles_;
  bool perspective_ = false;
};

// Rounds to the nearest integer, halves away from zero, clamped to
// -32768..32767 (not a number gives 0).
std::int16_t roundToScreen(double v);

}  // namespace kvn
