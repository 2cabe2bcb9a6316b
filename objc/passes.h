// The two passes over the source: the first checks the structure of MODULE
// blocks and skips every other command; the second builds the symbol
// tables command by command.
#pragma once

#include "objc/qel_run.h"

namespace kvn::qel {

// First pass.
void buildSymbolTable(QelRun& run);

// Handles one command line of the second pass (`cmdCode` set by
// getCommand).
void processCommand(QelRun& run);

// Second pass: the command loop up to the end of the source or the first
// line that is no command, then the check that the source ended normally
// (a line whose first word is EOF ends it early).
void parseCommands(QelRun& run);

}  // namespace kvn::qel
