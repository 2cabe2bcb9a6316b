#include "engine3d/script/interpreter3d.h"

#include <string>

#include "engine3d/graphics_output.h"
#include "engine3d/script/object_functions.h"
#include "engine3d/wire_object3d.h"
#include "lang/calendar_functions.h"

namespace kvn {

Interpreter3d::Interpreter3d() = default;

Interpreter3d::~Interpreter3d() {
  for (std::size_t i = 0; i < objTable.size(); ++i) delete objTable.at(i).objectRef;
  objTable.clear();
}

void Interpreter3d::error(std::string_view message) {
  if (!errorFlag) stopGraphics();
  Interpreter::error(message);
}

void Interpreter3d::registerExtensions() {
  registerCalendarFunctions(*this);
  registerObjectFunctions(*this);
}

wireObject3d& Interpreter3d::findObject(std::string_view name) {
  if (!objTable.findByName(name)) {
    std::string message = "Object ";
    message.append(name);
    message.append(" not defined");
    raiseMessage(message);
  }
  return *objTable.current().objectRef;
}

void Interpreter3d::storeObject(std::string_view name, std::unique_ptr<wireObject3d> object) {
  std::unique_ptr<wireObject3d> replaced;
  if (objTable.findByName(name)) replaced.reset(objTable.current().objectRef);
  objTable.current().objectRef = object.release();
  objTable.put();
}

}  // namespace kvn
