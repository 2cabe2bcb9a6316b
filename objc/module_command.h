// MODULE blocks: "MODULE name INSERT INSTREAM", whole lines up to a line
// whose first word is END-INSTREAM, which goes on with END-MODULE.
#pragma once

#include <string_view>

#include "objc/qel_run.h"

namespace kvn::qel {

// First pass: checks the block's structure.
void analyzeModule(QelRun& run);

// Second pass (the name has been read): checks the block again and copies
// its lines to the temporary module file, then one empty line.
void handleModule(QelRun& run, std::string_view name);

}  // namespace kvn::qel
