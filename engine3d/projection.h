// Projection of world points onto the screen: the virtual screen is 1000
// units square with its centre at (500, 500), scaled to maxX and maxY.
#pragma once

#include "engine3d/hdr3d.h"

namespace kvn {

// Selects the projection: false (the start) the oblique parallel one,
// true the perspective. Set by the script; never marks objects stale.
extern bool perspectiveOn;

// The screen point of a world point, each coordinate rounded to the
// nearest integer (halves away from zero) and clamped to 16 bits.
//   parallel:    sX = round(((x cos_x + 500) - y cos_y) kx)
//                sY = round((((500 - z) + x sin_x) + y sin_y) ky)
//   perspective: z' = max(z + 500, 0)
//                sX = round((x z' / 500 + 500) kx)
//                sY = round((500 - y z' / 500) ky)
// with kx = maxX / 1000 and ky = maxY / 1000.
screenPoints projectPoint(const point3d& p);

// Rounds to the nearest integer, halves away from zero, clamped to
// -32768..32767 (not a number gives 0).
std::int16_t roundToScreen(double v);

}  // namespace kvn
