// The built-in functions every interpreter registers at construction:
// mathematics, characters, strings, conversions and memory handles.
#pragma once

namespace kvn {

class Interpreter;

// Registers the built-in functions in their fixed order.
void registerBuiltinFunctions(Interpreter& interp);

}  // namespace kvn
