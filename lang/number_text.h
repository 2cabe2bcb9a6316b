// Number texts: the one conversion between decimal text and numbers that
// script literals, `val`, READ and `str`/WRITE share.
//
// A number text is digits, then optionally "." and at least one digit,
// then optionally "E" or "e", an optional sign and at least one digit.
// Every value is a 6-byte real; decimal output rounds the exact stored
// value, halves away from zero.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvn {

// Converts a number text to the nearest 6-byte real (ties away from zero;
// magnitudes below the smallest 6-byte real become 0). With `allowSign`
// one leading "+" or "-" is accepted.
//
// On failure returns false and sets `badPosition` to the 1-based position
// of the first character that cannot continue a number; a text that ends
// before the number is complete (the empty text included) gives the
// position just after its end (length + 1). A well-formed text whose value
// lies beyond the 6-byte range is not a number either; it also gives
// length + 1: the whole text was read and names no storable value.
// `value` is left untouched on failure.
bool parseNumberText(std::string_view text, bool allowSign, double& value,
                     std::size_t& badPosition);

// The default real format, 17 characters: a space or minus sign, one
// digit, ".", ten digits, "E", the exponent's sign and two digits, e.g.
// " 3.1415926536E+00". Zero is " 0.0000000000E+00". (A double beyond the
// 6-byte range gets a three-digit exponent where needed; NaN is written
// " NAN", infinities " INF" and "-INF".)
std::string formatReal(double value);

// The value rounded to a whole number (halves away from zero), written in
// full without exponent, right-aligned in a field of `width` characters
// (a longer text is not cut; a width below 1 means no padding). A value
// that rounds to zero is "0".
std::string formatWhole(double value, int width);

}  // namespace kvn
