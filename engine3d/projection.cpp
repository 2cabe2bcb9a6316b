/*
 * Maps world points to 16-bit pixel positions: the constructor fixes the scales and view angles,
 * project picks the formula, and roundToScreen bounds each coordinate.
 */
#include "engine3d/projection.h"

#include <cmath>

namespace kvn {

Projection::Projection(int largestX, int largestY)
    : kx_(largestX / static_cast<double>(ScreenWidth)),
      ky_(largestY / static_cast<double>(ScreenWidth)),
      angles_{std::cos(xAxis / radFactor), std::cos(yAxis / radFactor), std::sin(xAxis / radFactor),
              std::sin(yAxis / radFactor)} {}

std::int16_t roundToScreen(double v) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r <= -32768.0) return -32768;
  if (r >= 32767.0) return 32767;
  return static_cast<std::int16_t>(r);
}

screenPoints Projection::project(const point3d& p) const {
  screenPoints s;
  if (!perspective_) {
    const ViewAngles& v = angles_;
    s.sX = roundToScreen(((p.x * v.cosine_x + HalfWidth) - p.y * v.cosine_y) * kx_);
    s.sY = roundToScreen((((HalfWidth - p.z) + p.x * v.sine_x) + p.y * v.sine_y) * ky_);
  } else {
    double depth = p.z + HalfWidth;
    // Points with z below -500 collapse onto the screen centre instead of appearing mirrored: with
    // largestX 800, sX is 500 * 0.8 = 400.
    if (depth < 0.0) depth = 0.0;
    s.sX = roundToScreen((p.x * depth / HalfWidth + HalfWidth) * kx_);
    s.sY = roundToScreen((HalfWidth - p.y * depth / HalfWidth) * ky_);
  }
  return s;
}

}  // namespace kvn
