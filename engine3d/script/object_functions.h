// The nine 3D functions of scripts: loading objects from ".3d2" files,
// the drawing colour, drawing, moving, scaling, turning and placing
// objects, the centre's position and the choice of projection.
#pragma once

#include <span>

#include "lang/library_function.h"

namespace kvn {

// In this order: load3dObject, setColor, paint3dObject, rotate3dObject,
// move3dObject, scale3dObject, move3dObjectTo, position3dObject,
// setPerspective.
std::span<const LibraryFunction> objectFunctions();

}  // namespace kvn
