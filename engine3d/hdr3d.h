// The shared 3D header of kavrin and qel: points, lines, screen points,
// axes, the view angles and the constants of the virtual screen.
#pragma once

#include <cstdint>

namespace kvn {

struct point3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct Line3d {
  std::int16_t FromP = 0;
  std::int16_t ToP = 0;
};

struct screenPoints {
  std::int16_t sX = 0;
  std::int16_t sY = 0;
};

enum axisType : std::uint8_t { x = 0, y = 1, z = 2 };

inline constexpr point3d zeroPoint{0.0, 0.0, 0.0};

inline constexpr int ScreenWidth = 1000;
inline constexpr double HalfWidth = 500.0;
inline constexpr double radFactor = 57.29577951308232;  // degrees per radian
inline constexpr int MaxPoints = 20;
inline constexpr int MaxLines = 50;

// The view angles in degrees; nothing changes them at run time.
inline constexpr std::int16_t xAxis = 45;
inline constexpr std::int16_t yAxis = 45;

}  // namespace kvn
