/*
 * Computes in double, then rounds results through toReal6, which turns an overflow or an invalid
 * value into a run-time error; faults such as a zero divisor are tested before the operation.
 */
#include "platform/arithmetic.h"

#include <cmath>

#include "platform/real6.h"
#include "platform/runtime_error.h"

namespace kvn {

double toReal6(double value) {
  double out = 0.0;
  switch (roundToReal6(value, out)) {
    case Real6Status::ok:
      return out;
    case Real6Status::overflow:
      runtimeError(runtime_codes::floatingOverflow);
    case Real6Status::invalid:
      break;
  }
  runtimeError(runtime_codes::invalidFloatingOperation);
}

double addReals(double a, double b) { return toReal6(a + b); }
double subtractReals(double a, double b) { return toReal6(a - b); }
double multiplyReals(double a, double b) { return toReal6(a * b); }

double divideReals(double a, double b) {
  if (b == 0.0) runtimeError(runtime_codes::divisionByZero);
  return toReal6(a / b);
}

std::int32_t truncToLong(double value) {
  const double t = std::trunc(value);
  // Written as a negation so that NaN fails too. Truncating first lets 2147483647.9 pass as
  // 2147483647.
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) runtimeError(runtime_codes::invalidFloatingOperation);
  return static_cast<std::int32_t>(t);
}

double remainderOf(double a, double b) {
  const std::int32_t left = truncToLong(a);
  const std::int32_t right = truncToLong(b);
  if (right == 0) runtimeError(runtime_codes::divisionByZero);
  // The remainder by -1 is 0, and -2147483648 % -1 would overflow in C++.
  if (right == -1) return 0.0;
  return static_cast<double>(left % right);
}

double powerOf(double x, double y) {
  if (x == 0.0) {
    if (y == 0.0) return 1.0;
    if (y < 0.0) runtimeError(runtime_codes::divisionByZero);
    return 0.0;
  }
  // -2 POWER 3 gives -8, but -2 POWER 0.5 has no real result.
  if (x < 0.0 && std::trunc(y) != y) runtimeError(runtime_codes::invalidFloatingOperation);
  return toReal6(std::pow(x, y));
}

// Negating 0.0 directly would give a negative zero.
double negateReal(double value) { return value == 0.0 ? 0.0 : -value; }

}  // namespace kvn
