#include "engine3d/script/interpreter3d.h"

#include "lang/calendar_functions.h"
#include "platform/graphics.h"

namespace kvn {

Interpreter3d::Interpreter3d() = default;

Interpreter3d::~Interpreter3d() = default;

void Interpreter3d::error(std::string_view message) {
  if (!errorFlag) graphics().closeGraph();
  Interpreter::error(message);
}

void Interpreter3d::registerExtensions() { registerCalendarFunctions(*this); }

}  // namespace kvn
