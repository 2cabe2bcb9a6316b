// The abstract 3D object: a placement (transform and centre), a file
// name and a colour. The wire-frame object supplies the operations that
// need points and lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine3d/hdr3d.h"
#include "engine3d/matrix3d.h"

namespace kvn {

class Projection;

class object3d {
 public:
  object3d(std::string fileName, std::int16_t colour);
  object3d(const object3d&) = delete;
  object3d& operator=(const object3d&) = delete;

  // Releases the object.
  virtual ~object3d();
  // Sets the drawing colour to the object's colour, then draws.
  virtual void paint(const Projection& projection);
  // Sets the drawing colour to 0 (the background), then draws.
  virtual void erase(const Projection& projection);
  // Draws every line in the current drawing colour, projecting
  // first when the screen points are stale.
  virtual void draw(const Projection& projection) = 0;
  // Recomputes the screen points from the current transformation.
  virtual void project(const Projection& projection) = 0;
  // Moves along axis 0, 1 or 2 (another value: no movement).
  virtual void moveAxis(std::uint8_t axis, double distance);
  // Moves by a whole-number vector.
  virtual void moveBy(double dx, double dy, double dz);
  // Scales along one axis about the centre.
  virtual void scaleAxis(std::uint8_t axis, double factor);
  // Scales along all three axes about the centre.
  virtual void scale(double sx, double sy, double sz);
  // Rotates about the axis through the centre parallel to world
  // axis 0, 1 or 2; the angle is in degrees.
  virtual void rotate(std::uint8_t axis, double angle);
  // Moves the centre toward (x, y, z) by the differences rounded
  // to whole numbers (halves away from zero).
  virtual void moveTo(double x, double y, double z);
  // Moves to the origin and folds the transformation into the
  // model points.
  virtual void normalize() = 0;
  // Centre := the mean of the transformed points.
  virtual void computeCentre() = 0;
  // Transformation := identity (the centre keeps its value).
  virtual void resetTransform();
  // Reads the file named by fileName; 0 or the I/O error code.
  // Nothing of a failed load is kept.
  virtual int load();
  // Writes the file named by fileName; 0 or the I/O error code.
  virtual int save();
  // Writes one simple-object block; 0 or the I/O error code.
  virtual int writeTo(std::FILE* file) = 0;
  // Reads the object's file (a simple-object file: one block up to the
  // end of the file); 0 or the I/O error code.
  virtual int readFrom(std::FILE* file) = 0;

  const matrix3d& transform() const { return transform_; }
  const std::string& fileName() const { return fileName_; }
  std::int16_t colour() const { return colour_; }
  const point3d& centre() const { return centre_; }
  // True while the screen points hold the current transformation's
  // projection.
  bool projected() const { return projected_; }

 protected:
  matrix3d transform_;
  std::string fileName_;
  std::int16_t colour_;
  point3d centre_ = zeroPoint;
  bool projected_ = false;
  // The graphics frame in which the object was last drawn in a colour
  // other than 0 (0: not yet); see GraphicsDevice::objectDrawing.
  std::uint64_t colourFrame_ = 0;
};

}  // namespace kvn
