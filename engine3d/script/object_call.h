// What the 3D functions see of the interpreter that runs them: the call
// area of their arguments and result, the run's scene of loaded objects,
// and a way to stop the run with a message of their own.
#pragma once

#include <string_view>

#include "engine3d/script/object_scene.h"
#include "lang/library_context.h"
#include "tables/call_area.h"

namespace kvn {

class Interpreter3d;

class ObjectCall {
 public:
  // `context` is the interpreter calling: the 3D functions are registered
  // by the 3D interpreter only.
  explicit ObjectCall(LibraryContext& context);

  CallArea& area() const;
  ObjectScene& scene() const;
  // Reports `message` as the script's error and ends the run.
  [[noreturn]] void fail(std::string_view message) const;

 private:
  Interpreter3d& interpreter_;
};

// The library callback that runs `Function` with the call it receives.
template <void (*Function)(const ObjectCall&)>
void objectCallback(LibraryContext& context) {
  Function(ObjectCall(context));
}

}  // namespace kvn
