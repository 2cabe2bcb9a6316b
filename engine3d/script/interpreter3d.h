// The interpreter kavrin runs: the language with the calendar and
// directory functions, whose error report leaves graphics mode first.
#pragma once

#include "interp/interpreter.h"

namespace kvn {

class Interpreter3d : public Interpreter {
 public:
  Interpreter3d();
  ~Interpreter3d() override;

  void error(std::string_view message) override;
  void registerExtensions() override;
};

}  // namespace kvn
