// Checked arithmetic on 6-byte reals: every result is rounded to the
// nearest 6-byte real; faults end the program with a run-time error
// (200 division by zero, 205 beyond the real range, 207 invalid
// operation).
#pragma once

#include <cstdint>

namespace kvn {

// Rounds to a 6-byte real: beyond the range 205, NaN 207.
double toReal6(double value);

double addReals(double a, double b);
double subtractReals(double a, double b);
double multiplyReals(double a, double b);
double divideReals(double a, double b);
// Both operands truncated to 32-bit integers; the sign of the left one.
double remainderOf(double a, double b);
// x POWER y: a negative base with an integral exponent gives the signed
// power, with another exponent 207; 0 POWER a negative number is 200;
// 0 POWER 0 is 1.
double powerOf(double x, double y);
// Zero stays zero.
double negateReal(double value);

// Truncation toward zero to 32 bits; a real beyond that range is 207.
std::int32_t truncToLong(double value);

}  // namespace kvn
