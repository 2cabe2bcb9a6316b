// Reading the values of object parameters: each reads the next word of the
// command and stops the run with code 255 and `message` when it is not a
// value of its kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "objc/param_table.h"
#include "objc/scanner.h"

namespace kvn::qel {

// The next parameter keyword of an object statement, by its index in
// `table` (from 1), consumed and marked found. Returns 0 at the end of the
// statement (no more words, or END-OBJECT, which is consumed). A word not
// in the table stops the run (255, "Wrong parameter to STATEMENT
// statement"), and so does a keyword met again while still marked found
// (100); a repeatable keyword's parser clears its mark.
int nextObjectParameter(SourceScanner& scanner, paramTable& table, std::string_view statement);

// A point number or line end: an integer within 0..65535.
std::uint16_t readPointNumber(SourceScanner& scanner, std::string_view message);

// A coordinate or offset: a real, held as a 6-byte real.
double readCoordinate(SourceScanner& scanner, std::string_view message);

// Stops the run (code 255) when `name`, which becomes a file name, holds a
// "/", "\" or NUL character.
void checkObjectName(const SourceScanner& scanner, const std::string& name);

}  // namespace kvn::qel
