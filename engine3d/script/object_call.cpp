/*
 * Gives 3D functions access to the calling interpreter's own state by reference, without copying
 * or owning it.
 */
#include "engine3d/script/object_call.h"

#include "engine3d/script/interpreter3d.h"

namespace kvn {

// The cast is unchecked: context must really be an Interpreter3d.
ObjectCall::ObjectCall(LibraryContext& context) : interpreter_(static_cast<Interpreter3d&>(context)) {}

CallArea& ObjectCall::area() const { return interpreter_.callArea; }

ObjectScene& ObjectCall::scene() const { return interpreter_.scene; }

void ObjectCall::fail(std::string_view message) const { interpreter_.raiseMessage(message); }

}  // namespace kvn
