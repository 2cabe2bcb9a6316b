// Checked arithmetic on 6-byte reals, the one place its faults are
// decided: every result is rounded to the nearest 6-byte real, and an
// operation that cannot give one names its run-time error (200 division
// by zero, 205 beyond the real range, 207 invalid operation).
//
// Each operation comes in two forms. `xxxChecked` gives the fault's number
// (0 for none) and the result through `out`, and is inline: the compiled
// routines' machine (compiler/machine.cpp) uses it to raise the fault
// from the instruction's own place. The plain form raises the fault and
// ends the program.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/real6.h"
#include "platform/runtime_error.h"

namespace kvn {

// The run-time error an arithmetic operation met; 0 for none.
using ArithmeticFault = int;
inline constexpr ArithmeticFault noFault = 0;

inline ArithmeticFault roundedChecked(double exact, double& out) {
  switch (roundToReal6(exact, out)) {
    case Real6Status::ok: return noFault;
    case Real6Status::overflow: return runtime_codes::floatingOverflow;
    case Real6Status::invalid: break;
  }
  return runtime_codes::invalidFloatingOperation;
}

inline ArithmeticFault quotientChecked(double a, double b, double& out) {
  if (b == 0.0) return runtime_codes::divisionByZero;
  return roundedChecked(a / b, out);
}

// Truncation toward zero to 32 bits: exactly the values strictly between
// -2^31 - 1 and 2^31 (NaN is not one), which the conversion truncates
// without a call of trunc; any other is 207.
inline ArithmeticFault truncatedChecked(double value, std::int32_t& out) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return runtime_codes::invalidFloatingOperation;
  out = static_cast<std::int32_t>(value);
  return noFault;
}

// Both operands truncated to 32-bit integers; the sign of the left one.
inline ArithmeticFault remainderChecked(double a, double b, double& out) {
  std::int32_t left = 0;
  std::int32_t right = 0;
  if (const ArithmeticFault fault = truncatedChecked(a, left)) return fault;
  if (const ArithmeticFault fault = truncatedChecked(b, right)) return fault;
  if (right == 0) return runtime_codes::divisionByZero;
  out = right == -1 ? 0.0 : static_cast<double>(left % right);
  return noFault;
}

// x POWER y: a negative base with an integral exponent gives the signed
// power, with another exponent 207; 0 POWER a negative number is 200;
// 0 POWER 0 is 1.
inline ArithmeticFault powerChecked(double x, double y, double& out) {
  if (x == 0.0) {
    if (y < 0.0) return runtime_codes::divisionByZero;
    out = y == 0.0 ? 1.0 : 0.0;
    return noFault;
  }
  if (x < 0.0 && std::trunc(y) != y) return runtime_codes::invalidFloatingOperation;
  return roundedChecked(std::pow(x, y), out);
}

// Ends the program with the fault's run-time error, if there is one.
inline void raiseArithmeticFault(ArithmeticFault fault) {
  if (fault != noFault) runtimeError(fault);
}

// Rounds to a 6-byte real: beyond the range 205, NaN 207.
inline double toReal6(double value) {
  double out = 0.0;
  raiseArithmeticFault(roundedChecked(value, out));
  return out;
}

inline double addReals(double a, double b) { return toReal6(a + b); }
inline double subtractReals(double a, double b) { return toReal6(a - b); }
inline double multiplyReals(double a, double b) { return toReal6(a * b); }

inline double divideReals(double a, double b) {
  double out = 0.0;
  raiseArithmeticFault(quotientChecked(a, b, out));
  return out;
}

inline double remainderOf(double a, double b) {
  double out = 0.0;
  raiseArithmeticFault(remainderChecked(a, b, out));
  return out;
}

inline double powerOf(double x, double y) {
  double out = 0.0;
  raiseArithmeticFault(powerChecked(x, y, out));
  return out;
}

// Zero stays zero.
inline double negateReal(double value) { return value == 0.0 ? 0.0 : -value; }

inline std::int32_t truncToLong(double value) {
  std::int32_t out = 0;
  raiseArithmeticFault(truncatedChecked(value, out));
  return out;
}

}  // namespace kvn
