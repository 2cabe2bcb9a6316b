#include "engine3d/hdr3d.h"

#include <cmath>

namespace kvn {
namespace {
ViewAngles angles;  // written once at start-up, read-only afterwards
}

void CalcAxisDeg() {
  angles.cosine_x = std::cos(xAxis / radFactor);
  angles.cosine_y = std::cos(yAxis / radFactor);
  angles.sine_x = std::sin(xAxis / radFactor);
  angles.sine_y = std::sin(yAxis / radFactor);
}

const ViewAngles& viewAngles() { return angles; }

}  // namespace kvn
