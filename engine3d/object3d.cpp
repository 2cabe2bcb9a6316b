/*
 * Keeps an object's transformation and its centre in step. Moves add the same step to both; scales
 * and rotations shift the centre to the origin, act there and shift back, so the centre keeps its
 * value. Each change of the placement clears projected_, which tells the next draw that the screen
 * points are stale. load and save open and close the file and leave its content to the derived
 * class's readFrom and writeTo.
 */
#include "engine3d/object3d.h"

#include <cmath>

#include "engine3d/object_file_open.h"
#include "platform/graphics.h"

namespace kvn {

object3d::object3d(std::string fileName, std::int16_t colour)
    : fileName_(std::move(fileName)), colour_(colour) {}

object3d::~object3d() = default;

void object3d::paint(const Projection& projection) {
  graphics().setColour(colour_);
  draw(projection);
}

// Draws at the current placement, so an object has to be erased before it is moved for its old
// lines to be covered.
void object3d::erase(const Projection& projection) {
  graphics().setColour(0);
  draw(projection);
}

void object3d::moveAxis(std::uint8_t axis, double distance) {
  switch (axis) {
    case axisType::x:
      transform_.translateX(distance);
      centre_.x += distance;
      break;
    case axisType::y:
      transform_.translateY(distance);
      centre_.y += distance;
      break;
    case axisType::z:
      transform_.translateZ(distance);
      centre_.z += distance;
      break;
    default:
      break;
  }
  // An unknown axis reaches this too: nothing has moved, and the cost is one needless projection.
  projected_ = false;
}

void object3d::moveBy(double dx, double dy, double dz) {
  transform_.translate(dx, dy, dz);
  centre_.x += dx;
  centre_.y += dy;
  centre_.z += dz;
  projected_ = false;
}

void object3d::scaleAxis(std::uint8_t axis, double factor) {
  // With the centre at x = 10 and a factor of 2, a point at 12 goes to 2, then 4, then back to 14,
  // while the centre stays at 10.
  transform_.translate(-centre_.x, -centre_.y, -centre_.z);
  switch (axis) {
    case axisType::x: transform_.scaleX(factor); break;
    case axisType::y: transform_.scaleY(factor); break;
    case axisType::z: transform_.scaleZ(factor); break;
    default: break;
  }
  transform_.translate(centre_.x, centre_.y, centre_.z);
  projected_ = false;
}

void object3d::scale(double sx, double sy, double sz) {
  transform_.translate(-centre_.x, -centre_.y, -centre_.z);
  transform_.scale(sx, sy, sz);
  transform_.translate(centre_.x, centre_.y, centre_.z);
  projected_ = false;
}

void object3d::rotate(std::uint8_t axis, double angle) {
  // The matrix turns about axes through the world origin, so without this shift the object would
  // swing around the origin instead of turning in place.
  transform_.translate(-centre_.x, -centre_.y, -centre_.z);
  switch (axis) {
    case axisType::x: transform_.rotateX(angle); break;
    case axisType::y: transform_.rotateY(angle); break;
    case axisType::z: transform_.rotateZ(angle); break;
    default: break;
  }
  transform_.translate(centre_.x, centre_.y, centre_.z);
  projected_ = false;
}

// The centre keeps its fraction: from 0.4 toward 3 the step is round(2.6) = 3, which ends at 3.4.
void object3d::moveTo(double x, double y, double z) {
  // std::round rounds halves away from zero. The steps are whole numbers
  // of any size: a far target is reached, not wrapped to 16 bits.
  moveBy(std::round(x - centre_.x), std::round(y - centre_.y), std::round(z - centre_.z));
}

void object3d::resetTransform() {
  transform_.init();
  projected_ = false;
}

int object3d::load() {
  int code = 0;
  std::FILE* file = openObjectFile(fileName_, "rb", code);
  if (!file) return code;
  const int result = readFrom(file);
  std::fclose(file);
  // Only a successful read has points to average; after a failure the centre keeps its earlier
  // value.
  if (result == 0) computeCentre();
  projected_ = false;
  return result;
}

int object3d::save() {
  int code = 0;
  std::FILE* file = openObjectFile(fileName_, "wb", code);
  if (!file) return code;
  int result = writeTo(file);
  // fclose writes out what is still buffered, so a full disk may show only here. An error from
  // writeTo came first and is kept.
  if (std::fclose(file) != 0 && result == 0) result = io_codes::diskWriteError;
  return result;
}

}  // namespace kvn
