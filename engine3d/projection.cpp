#include "engine3d/projection.h"

#include <cmath>

#include "engine3d/graphics_output.h"

namespace kvn {

bool perspectiveOn = false;

std::int16_t roundToScreen(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r <= -32768.0) return -32768;
  if (r >= 32767.0) return 32767;
  return static_cast<std::int16_t>(r);
}

screenPoints projectPoint(const point3d& p) {
  const double kx = maxX / static_cast<double>(ScreenWidth);
  const double ky = maxY / static_cast<double>(ScreenWidth);
  screenPoints s;
  if (!perspectiveOn) {
    const ViewAngles& v = viewAngles();
    s.sX = roundToScreen(((p.x * v.cosine_x + HalfWidth) - p.y * v.cosine_y) * kx);
    s.sY = roundToScreen((((HalfWidth - p.z) + p.x * v.sine_x) + p.y * v.sine_y) * ky);
  } else {
    double depth = p.z + HalfWidth;
    if (depth < 0.0) depth = 0.0;
    s.sX = roundToScreen((p.x * depth / HalfWidth + HalfWidth) * kx);
    s.sY = roundToScreen((HalfWidth - p.y * depth / HalfWidth) * ky);
  }
  return s;
}

}  // namespace kvn
