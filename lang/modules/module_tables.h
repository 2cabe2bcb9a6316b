// The modules of the function library, each defined in a file of its own
// (text_module.cpp, lists_module.cpp, files_module.cpp,
// system_module.cpp).
#pragma once

#include "lang/modules/module.h"

namespace kvn {

const Module& textModule();
const Module& listsModule();
const Module& filesModule();
const Module& systemModule();

}  // namespace kvn
