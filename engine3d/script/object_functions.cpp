#include "engine3d/script/object_functions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine3d/script/object_call.h"
#include "engine3d/wire_object3d.h"
#include "platform/arithmetic.h"
#include "platform/graphics.h"
#include "platform/real6.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

std::string textArgument(const ObjectCall& call, int slot) { return stringArgumentText(call.area(), slot); }

double realArgument(const ObjectCall& call, int slot) { return call.area().arguments[slot].real(); }

std::uint8_t byteArgument(const ObjectCall& call, int slot) { return call.area().arguments[slot].byte(); }

// The object named by the first argument; an unknown name stops the run.
wireObject3d& namedObject(const ObjectCall& call) {
  const std::string name = textArgument(call, 0);
  wireObject3d* object = call.scene().find(name);
  if (object == nullptr) call.fail("Object " + name + " not defined");
  return *object;
}

// The axis named by the second argument: its first character, in either
// case, is x, y or z; anything else stops the run.
std::uint8_t axisArgument(const ObjectCall& call) {
  const std::uint8_t* axis = call.area().arguments[1].stringBytes();
  if (axis[0] > 0) {
    switch (axis[1]) {
      case 'x': case 'X': return axisType::x;
      case 'y': case 'Y': return axisType::y;
      case 'z': case 'Z': return axisType::z;
      default: break;
    }
  }
  call.fail("Axis not x, y or z");
}

// Every placement keeps the object within the 6-byte real range: each
// point as placed and the centre. A turn, move or scale that takes one
// beyond it stops the run with 205, as any real result beyond the range.
void checkPlacement(const wireObject3d& object) {
  auto fits = [](const point3d& p) {
    double rounded = 0.0;
    return roundToReal6(p.x, rounded) == Real6Status::ok && roundToReal6(p.y, rounded) == Real6Status::ok &&
           roundToReal6(p.z, rounded) == Real6Status::ok;
  };
  bool inRange = fits(object.centre());
  for (const point3d& p : object.points()) inRange = inRange && fits(object.transform().transformPoint(p));
  if (!inRange) runtimeError(runtime_codes::floatingOverflow);
}

// load3dObject(name, file, colour): TRUE when the file was read; a file
// that cannot be opened or read leaves the objects as they were.
void load3dObject(const ObjectCall& call) {
  auto object = std::make_unique<wireObject3d>(textArgument(call, 1), byteArgument(call, 2));
  const bool loaded = object->load() == 0;
  if (loaded) call.scene().store(textArgument(call, 0), std::move(object));
  call.area().booleanResult = loaded ? 1 : 0;
  call.area().successFlag = 1;
}

void setColor(const ObjectCall& call) {
  const std::uint8_t colour = byteArgument(call, 0);
  call.scene().drawColour = colour;
  graphics().setColour(colour);
  call.area().successFlag = 1;
}

void paint3dObject(const ObjectCall& call) {
  namedObject(call).draw(call.scene().projection);
  call.area().successFlag = 1;
}

void rotate3dObject(const ObjectCall& call) {
  wireObject3d& object = namedObject(call);
  object.rotate(axisArgument(call), realArgument(call, 2));
  checkPlacement(object);
  call.area().successFlag = 1;
}

void move3dObject(const ObjectCall& call) {
  wireObject3d& object = namedObject(call);
  object.moveAxis(axisArgument(call), realArgument(call, 2));
  checkPlacement(object);
  call.area().successFlag = 1;
}

void scale3dObject(const ObjectCall& call) {
  wireObject3d& object = namedObject(call);
  object.scaleAxis(axisArgument(call), realArgument(call, 2));
  checkPlacement(object);
  call.area().successFlag = 1;
}

void move3dObjectTo(const ObjectCall& call) {
  wireObject3d& object = namedObject(call);
  object.moveTo(realArgument(call, 1), realArgument(call, 2), realArgument(call, 3));
  checkPlacement(object);
  call.area().successFlag = 1;
}

// position3dObject(name, VAR x, VAR y, VAR z): the centre, recomputed.
void position3dObject(const ObjectCall& call) {
  wireObject3d& object = namedObject(call);
  object.computeCentre();
  const point3d& centre = object.centre();
  call.area().arguments[1].real() = toReal6(centre.x);
  call.area().arguments[2].real() = toReal6(centre.y);
  call.area().arguments[3].real() = toReal6(centre.z);
  call.area().successFlag = 1;
}

// Objects already projected keep their projection until they change.
void setPerspective(const ObjectCall& call) {
  call.scene().projection.setPerspective(byteArgument(call, 0) != 0);
  call.area().successFlag = 1;
}

using namespace parameter;

constexpr LibraryFunction kObjectFunctions[] = {
    {"load3dObject", ValueType::boolean, {string, string, byte}, objectCallback<load3dObject>},
    {"setColor", ValueType::none, {byte}, objectCallback<setColor>},
    {"paint3dObject", ValueType::none, {string}, objectCallback<paint3dObject>},
    {"rotate3dObject", ValueType::none, {string, string, real}, objectCallback<rotate3dObject>},
    {"move3dObject", ValueType::none, {string, string, real}, objectCallback<move3dObject>},
    {"scale3dObject", ValueType::none, {string, string, real}, objectCallback<scale3dObject>},
    {"move3dObjectTo", ValueType::none, {string, real, real, real}, objectCallback<move3dObjectTo>},
    {"position3dObject", ValueType::none, {string, varReal, varReal, varReal}, objectCallback<position3dObject>},
    {"setPerspective", ValueType::none, {boolean}, objectCallback<setPerspective>},
};

}  // namespace

std::span<const LibraryFunction> objectFunctions() { return kObjectFunctions; }

}  // namespace kvn
