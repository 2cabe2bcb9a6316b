// The interpreter kavrin runs: the language with the calendar and
// directory functions and the 3D functions, the screen and objects modules
// beside the function library's, the scene of the objects the script has
// loaded, and an error report that leaves graphics mode first.
#pragma once

#include <string_view>

#include "engine3d/script/object_scene.h"
#include "interp/interpreter.h"

namespace kvn {

class Interpreter3d : public Interpreter {
 public:
  Interpreter3d();
  // Destroys every loaded object, then the interpreter.
  ~Interpreter3d() override;

  // Closes graphics, then reports as every interpreter does.
  void error(std::string_view message) override;
  // The calendar and directory functions, then the 3D functions.
  void registerExtensions() override;
  // The screen and objects modules (engine3d/script/script_modules.h),
  // then the function library's.
  const Module* shippedModule(std::string_view name) const override;

  ObjectScene scene;
};

}  // namespace kvn
