// Number texts of the parse echo: decimal output rounds the exact stored
// value, halves away from zero.
#pragma once

#include <string>

namespace kvn::qel {

// Fixed notation with two decimals at its natural width: 10.00, -2.50.
// A value that rounds to zero is "0.00".
std::string formatFixed2(double value);

// A line's ordinal in exponent notation with two significant digits and a
// signed two-digit exponent, a space in front of a positive number:
// " 1.0E+00" for 1, " 1.2E+01" for 12.
std::string formatOrdinal(double value);

}  // namespace kvn::qel
