// A wire-frame object: model points (numbered from 1 in file order),
// lines between them and the points' screen positions from the last
// projection (a complex-object file is read as one object whose points
// and lines are its children's). The model points change only through
// normalize; all placement lives in the transformation and the centre.
#pragma once

#include <vector>

#include "engine3d/object3d.h"

namespace kvn {

// What kind of file an object is read from: a simple-object file, or a
// complex-object file read as one object of all its children's points
// and lines.
enum class ObjectFileKind { simple, complex };

class wireObject3d : public object3d {
 public:
  // An empty object; nothing is read until load.
  wireObject3d(std::string fileName, std::int16_t colour, ObjectFileKind kind = ObjectFileKind::simple);
  ~wireObject3d() override;

  void draw(const Projection& projection) override;
  void project(const Projection& projection) override;
  void normalize() override;
  void computeCentre() override;
  int writeTo(std::FILE* file) override;
  int readFrom(std::FILE* file) override;

  const std::vector<point3d>& points() const { return points_; }
  const std::vector<Line3d>& lines() const { return lines_; }
  const std::vector<screenPoints>& screenPts() const { return screenPts_; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  int lineCount() const { return static_cast<int>(lines_.size()); }

 private:
  std::vector<point3d> points_;
  std::vector<Line3d> lines_;
  std::vector<screenPoints> screenPts_;
  ObjectFileKind kind_;
};

}  // namespace kvn
