/*
 * Extends the base interpreter by overriding its hooks: each override does the 3D part first, and
 * error and shippedModule then hand over to the base.
 */
#include "engine3d/script/interpreter3d.h"

#include "engine3d/graphics_output.h"
#include "engine3d/script/object_functions.h"
#include "engine3d/script/script_modules.h"
#include "lang/calendar_functions.h"

namespace kvn {

Interpreter3d::Interpreter3d() = default;

Interpreter3d::~Interpreter3d() = default;

void Interpreter3d::error(std::string_view message) {
  // Graphics are stopped only while errorFlag is clear, so a later error skips this step.
  if (!errorFlag) stopGraphics();
  Interpreter::error(message);
}

void Interpreter3d::registerExtensions() {
  registerFunctions(calendarFunctions());
  registerFunctions(objectFunctions());
}

const Module* Interpreter3d::shippedModule(std::string_view name) const {
  static const Module* const modules[] = {&screenModule(), &objectsModule()};
  if (const Module* module = findModule(modules, name)) return module;
  return Interpreter::shippedModule(name);
}

}  // namespace kvn
