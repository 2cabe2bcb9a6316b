// The interpreter kavrin runs: the language with the calendar and
// directory functions and the 3D functions, a table of the objects the
// script has loaded, and an error report that leaves graphics mode first.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "interp/interpreter.h"
#include "tables/tables.h"

namespace kvn {

class wireObject3d;

class Interpreter3d : public Interpreter {
 public:
  Interpreter3d();
  // Destroys every loaded object, then the interpreter.
  ~Interpreter3d() override;

  // Closes graphics, then reports as every interpreter does.
  void error(std::string_view message) override;
  // The calendar and directory functions, then the 3D functions.
  void registerExtensions() override;

  // The object loaded under `name` (letter case counts; the first 30
  // characters count). An unknown name stops the run with
  // "Object " + name + " not defined".
  wireObject3d& findObject(std::string_view name);
  // Makes `object` the one loaded under `name`; an object the name
  // referred to before is destroyed.
  void storeObject(std::string_view name, std::unique_ptr<wireObject3d> object);

  // The loaded objects by name; each record's objectRef is owned here.
  ObjTable objTable{"OBJ"};
  // The colour last set by setColor (the device's start colour before).
  std::uint8_t drawColour = 15;
};

}  // namespace kvn
