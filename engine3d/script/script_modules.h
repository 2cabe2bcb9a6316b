// The modules the 3D interpreter adds to the function library's: screen
// (pauses, clearing, text, keys) and objects (complex-object files loaded
// as one object). A script reaches them as it reaches every module,
// through its EXTERNAL declarations (lang/modules/module.h).
#pragma once

#include "lang/modules/module.h"

namespace kvn {

const Module& screenModule();
const Module& objectsModule();

}  // namespace kvn
