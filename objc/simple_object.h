// SIMPLEOBJECT name, then POINT number x y z, LINE from to and NOGEN in any
// order, optionally closed by END-OBJECT.
#pragma once

#include <string>

#include "objc/qel_run.h"

namespace kvn::qel {

// Parses the parameters of a simple object named `n` (the name has been
// read) into a new definition at the front of the list.
void handleSimpleObject(QelRun& run, const std::string& n);

}  // namespace kvn::qel
