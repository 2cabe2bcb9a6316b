// COMPLEXOBJECT name, then CHILD childname [AT x y z] and NOGEN in any
// order, optionally closed by END-OBJECT.
#pragma once

#include <string>

#include "objc/qel_run.h"

namespace kvn::qel {

// Parses the parameters of a complex object named `n` (the name has been
// read) into a new definition at the front of the list. Child names are
// looked up by the generator.
void handleComplexObject(QelRun& run, const std::string& n);

}  // namespace kvn::qel
