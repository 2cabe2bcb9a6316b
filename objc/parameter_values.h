// Reading the values of object parameters: each reads the next word of the
// command and stops the run with code 255 and `message` when it is not a
// value of its kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "objc/scanner.h"

namespace kvn::qel {

// A point number or line end: an integer within 0..65535.
std::uint16_t readPointNumber(SourceScanner& scanner, std::string_view message);

// A coordinate or offset: a real, held as a 6-byte real.
double readCoordinate(SourceScanner& scanner, std::string_view message);

// Stops the run (code 255) when `name`, which becomes a file name, holds a
// "/", "\" or NUL character.
void checkObjectName(const SourceScanner& scanner, const std::string& name);

}  // namespace kvn::qel
