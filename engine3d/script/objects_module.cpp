// The objects module: a complex-object file (".3ds", as qel writes it)
// loaded as one object whose points and lines are its children's, each
// at the offset qel gave it, so that the nine 3D functions move, turn and
// draw the whole group under its one name.
#include <memory>
#include <string>

#include "engine3d/script/object_call.h"
#include "engine3d/script/script_modules.h"
#include "engine3d/wire_object3d.h"
#include "lang/modules/module_arguments.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

// LOADGROUP(name, file, colour): TRUE when the file was read; a file that
// cannot be opened or read, or breaks the object files' rules, is FALSE
// and leaves the objects as they were. A colour outside 0..255 is
// run-time error 201.
void loadGroup(const ObjectCall& call) {
  const std::int16_t colour = call.area().arguments[2].integer();
  if (colour < 0 || colour > 255) runtimeError(runtime_codes::rangeCheck);
  auto object = std::make_unique<wireObject3d>(stringArgumentText(call.area(), 1), colour,
                                               ObjectFileKind::complex);
  const bool loaded = object->load() == 0;
  if (loaded) call.scene().store(stringArgumentText(call.area(), 0), std::move(object));
  call.area().booleanResult = loaded ? 1 : 0;
}

using namespace parameter;

constexpr ModuleFunction kFunctions[] = {
    {{"LOADGROUP", ValueType::boolean, {string, string, integer}, objectCallback<loadGroup>},
     {"name", "file", "colour"}},
};

constexpr Module kObjects{"objects", kFunctions};

}  // namespace

const Module& objectsModule() { return kObjects; }

}  // namespace kvn
