#include "engine3d/script/object_functions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine3d/projection.h"
#include "engine3d/script/interpreter3d.h"
#include "engine3d/wire_object3d.h"
#include "lang/arithmetic.h"
#include "lang/call_area.h"
#include "lang/library_function.h"
#include "platform/graphics.h"
#include "platform/real6.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

// The callbacks are registered by an Interpreter3d only, so the
// interpreter they receive is one.
Interpreter3d& objectInterpreter(Interpreter& interp) { return static_cast<Interpreter3d&>(interp); }

std::string textArgument(Interpreter& interp, int slot) { return stringArgumentText(interp.callArea, slot); }

double realArgument(Interpreter& interp, int slot) { return argumentAs<double>(interp.callArea, slot); }

std::uint8_t byteArgument(Interpreter& interp, int slot) { return argumentAs<std::uint8_t>(interp.callArea, slot); }

// The object named by the first argument; an unknown name stops the run.
wireObject3d& namedObject(Interpreter& interp) { return objectInterpreter(interp).findObject(textArgument(interp, 0)); }

// The axis named by the second argument: its first character, in either
// case, is x, y or z; anything else stops the run.
std::uint8_t axisArgument(Interpreter& interp) {
  const std::uint8_t* axis = stringArgument(interp.callArea, 1);
  if (axis[0] > 0) {
    switch (axis[1]) {
      case 'x': case 'X': return axisType::x;
      case 'y': case 'Y': return axisType::y;
      case 'z': case 'Z': return axisType::z;
      default: break;
    }
  }
  interp.raiseMessage("Axis not x, y or z");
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
void load3dObject(Interpreter& interp) {
  auto object = std::make_unique<wireObject3d>(textArgument(interp, 1), byteArgument(interp, 2));
  const bool loaded = object->load() == 0;
  if (loaded) objectInterpreter(interp).storeObject(textArgument(interp, 0), std::move(object));
  interp.callArea.booleanResult = loaded ? 1 : 0;
  interp.callArea.successFlag = 1;
}

void setColor(Interpreter& interp) {
  const std::uint8_t colour = byteArgument(interp, 0);
  objectInterpreter(interp).drawColour = colour;
  graphics().setColour(colour);
  interp.callArea.successFlag = 1;
}

void paint3dObject(Interpreter& interp) {
  namedObject(interp).draw();
  interp.callArea.successFlag = 1;
}

void rotate3dObject(Interpreter& interp) {
  wireObject3d& object = namedObject(interp);
  object.rotate(axisArgument(interp), realArgument(interp, 2));
  checkPlacement(object);
  interp.callArea.successFlag = 1;
}

void move3dObject(Interpreter& interp) {
  wireObject3d& object = namedObject(interp);
  object.moveAxis(axisArgument(interp), realArgument(interp, 2));
  checkPlacement(object);
  interp.callArea.successFlag = 1;
}

void scale3dObject(Interpreter& interp) {
  wireObject3d& object = namedObject(interp);
  object.scaleAxis(axisArgument(interp), realArgument(interp, 2));
  checkPlacement(object);
  interp.callArea.successFlag = 1;
}

void move3dObjectTo(Interpreter& interp) {
  wireObject3d& object = namedObject(interp);
  object.moveTo(realArgument(interp, 1), realArgument(interp, 2), realArgument(interp, 3));
  checkPlacement(object);
  interp.callArea.successFlag = 1;
}

// position3dObject(name, VAR x, VAR y, VAR z): the centre, recomputed.
void position3dObject(Interpreter& interp) {
  wireObject3d& object = namedObject(interp);
  object.computeCentre();
  const point3d& centre = object.centre();
  argumentAs<double>(interp.callArea, 1) = toReal6(centre.x);
  argumentAs<double>(interp.callArea, 2) = toReal6(centre.y);
  argumentAs<double>(interp.callArea, 3) = toReal6(centre.z);
  interp.callArea.successFlag = 1;
}

// Objects already projected keep their projection until they change.
void setPerspective(Interpreter& interp) {
  perspectiveOn = byteArgument(interp, 0) != 0;
  interp.callArea.successFlag = 1;
}

using namespace parameter;

constexpr LibraryFunction kObjectFunctions[] = {
    {"load3dObject", ValueType::boolean, {string, string, byte}, load3dObject},
    {"setColor", ValueType::none, {byte}, setColor},
    {"paint3dObject", ValueType::none, {string}, paint3dObject},
    {"rotate3dObject", ValueType::none, {string, string, real}, rotate3dObject},
    {"move3dObject", ValueType::none, {string, string, real}, move3dObject},
    {"scale3dObject", ValueType::none, {string, string, real}, scale3dObject},
    {"move3dObjectTo", ValueType::none, {string, real, real, real}, move3dObjectTo},
    {"position3dObject", ValueType::none, {string, varReal, varReal, varReal}, position3dObject},
    {"setPerspective", ValueType::none, {boolean}, setPerspective},
};

}  // namespace

void registerObjectFunctions(Interpreter3d& interp) { interp.registerFunctions(kObjectFunctions); }

}  // namespace kvn
