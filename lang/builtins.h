// The built-in functions every interpreter registers at construction:
// mathematics, characters, strings, conversions and memory handles.
#pragma once

#include <span>

#include "lang/library_function.h"

namespace kvn {

// The built-in functions in their fixed order.
std::span<const LibraryFunction> builtinFunctions();

}  // namespace kvn
