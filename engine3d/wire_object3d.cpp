/*
 * Keeps model points, lines and cached screen positions for one wire-frame object. Drawing
 * projects the points through the transformation only when projected_ is false, then reuses the
 * result. Reading and normalizing clear that flag because they change the points.
 */
#include "engine3d/wire_object3d.h"

#include "engine3d/object_file_open.h"
#include "engine3d/object_file.h"
#include "engine3d/projection.h"
#include "platform/graphics.h"

namespace kvn {

wireObject3d::wireObject3d(std::string fileName, std::int16_t colour, ObjectFileKind kind)
    : object3d(std::move(fileName), colour), kind_(kind) {
  points_.reserve(MaxPoints);
  screenPts_.reserve(MaxPoints);
  lines_.reserve(MaxLines);
}

wireObject3d::~wireObject3d() = default;

void wireObject3d::draw(const Projection& projection) {
  if (points_.empty() || lines_.empty()) return;
  // While the cache holds, the projection passed in has no effect, so a switch to perspective
  // shows only after the object changes.
  if (!projected_) project(projection);
  GraphicsDevice& device = graphics();
  device.objectDrawing(colourFrame_);
  const auto count = static_cast<int>(screenPts_.size());
  for (const Line3d& line : lines_) {
    // Line ends were checked when the object was read.
    if (line.FromP < 1 || line.FromP > count || line.ToP < 1 || line.ToP > count) continue;
    // Points are numbered from 1: a line from 1 to 2 joins entries 0 and 1.
    const screenPoints& a = screenPts_[static_cast<std::size_t>(line.FromP - 1)];
    const screenPoints& b = screenPts_[static_cast<std::size_t>(line.ToP - 1)];
    device.line(a.sX, a.sY, b.sX, b.sY);
  }
}

void wireObject3d::project(const Projection& projection) {
  screenPts_.resize(points_.size());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    screenPts_[i] = projection.project(transform_.transformPoint(points_[i]));
  }
  projected_ = true;
}

// Bakes the placement into the model points; the transformation must then be reset, or it would be
// applied twice.
void wireObject3d::normalize() {
  moveTo(0.0, 0.0, 0.0);
  for (point3d& p : points_) p = transform_.transformPoint(p);
  transform_.init();
  centre_ = zeroPoint;
  projected_ = false;
}

// The centre is the mean of the placed points, not the middle of their extent: x values 0, 0 and 9
// give 3. An object without points gets zeroPoint.
void wireObject3d::computeCentre() {
  point3d sum = zeroPoint;
  if (points_.empty()) {
    centre_ = sum;
    return;
  }
  for (const point3d& p : points_) {
    const point3d w = transform_.transformPoint(p);
    sum.x += w.x;
    sum.y += w.y;
    sum.z += w.z;
  }
  const auto n = static_cast<double>(points_.size());
  centre_ = point3d{sum.x / n, sum.y / n, sum.z / n};
}

int wireObject3d::writeTo(std::FILE* file) {
  // Writes the model points without their placement, unless normalize has baked it in.
  SimpleBlock block{points_, lines_};
  return writeSimpleBlock(file, NumberEncoding::real6, block) ? 0 : io_codes::diskWriteError;
}

int wireObject3d::readFrom(std::FILE* file) {
  SimpleBlock block;
  const int result = kind_ == ObjectFileKind::complex
                         ? readComplexObjectFile(file, NumberEncoding::real6, block)
                         : readSimpleObjectFile(file, NumberEncoding::real6, block);
  // The block replaces the old contents even when result reports a failure, so callers must check
  // it before using the object.
  points_ = std::move(block.points);
  lines_ = std::move(block.lines);
  screenPts_.assign(points_.size(), screenPoints{});
  projected_ = false;
  return result;
}

}  // namespace kvn
