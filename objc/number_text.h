// Numbers in object sources.
//
// An integer is an optional sign, then decimal digits or "$" and
// hexadecimal digits. A real is an optional sign, digits, optionally "."
// and at least one digit, then optionally "E" or "e", an optional sign and
// at least one digit; it is rounded to the nearest 6-byte real, and one
// beyond the 6-byte range is no number.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvn::qel {

// False when `word` is no integer or its magnitude exceeds 2^31 - 1.
bool parseInteger(std::string_view word, std::int64_t& value);

bool parseReal(std::string_view word, double& value);

}  // namespace kvn::qel
