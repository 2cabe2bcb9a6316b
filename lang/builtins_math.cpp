// The mathematical built-ins. Every result is rounded to the nearest
// 6-byte real as it is delivered; a result beyond the range stops the run
// with run-time error 205, one that is not a number (the square root of a
// negative number) with 207.
#include <cmath>
#include <cstdint>

#include "interp/interpreter.h"
#include "lang/arithmetic.h"
#include "lang/builtins_callbacks.h"
#include "platform/real6.h"
#include "platform/runtime_error.h"

namespace kvn::builtin {
namespace {

double realArgument(Interpreter& interp) { return argumentAs<double>(interp.callArea, 0); }

void succeedWith(Interpreter& interp, double result) {
  interp.callArea.realResult = toReal6(result);
  interp.callArea.successFlag = 1;
}

void fail(Interpreter& interp) { interp.callArea.successFlag = 0; }

// A whole number that must fit a LONGINT; beyond it is run-time error 207.
void succeedWithLongint(Interpreter& interp, double whole) {
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
    runtimeError(runtime_codes::invalidFloatingOperation);
  }
  interp.callArea.longResult = static_cast<std::int32_t>(whole);
  interp.callArea.successFlag = 1;
}

// ln x divided by ln of a divisor (1 for ln itself); x <= 0 fails.
void logarithm(Interpreter& interp, double divisor) {
  const double x = realArgument(interp);
  if (x <= 0) return fail(interp);
  succeedWith(interp, std::log(x) / divisor);
}

}  // namespace

void pi(Interpreter& interp) { succeedWith(interp, real6Pi()); }
void exp(Interpreter& interp) { succeedWith(interp, std::exp(realArgument(interp))); }
void sin(Interpreter& interp) { succeedWith(interp, std::sin(realArgument(interp))); }
void cos(Interpreter& interp) { succeedWith(interp, std::cos(realArgument(interp))); }

void random(Interpreter& interp) {
  const auto n = static_cast<std::uint16_t>(argumentAs<std::int32_t>(interp.callArea, 0));
  interp.callArea.longResult = static_cast<std::int32_t>(interp.library.random.next(n));
  interp.callArea.successFlag = 1;
}

void ln(Interpreter& interp) { logarithm(interp, 1.0); }
void log10(Interpreter& interp) { logarithm(interp, std::log(10.0)); }
void log2(Interpreter& interp) { logarithm(interp, std::log(2.0)); }

void abs(Interpreter& interp) { succeedWith(interp, std::fabs(realArgument(interp))); }
void arctan(Interpreter& interp) { succeedWith(interp, std::atan(realArgument(interp))); }

void sqr(Interpreter& interp) {
  const double x = realArgument(interp);
  succeedWith(interp, x * x);
}

// A negative argument gives NaN: run-time error 207.
void sqrt(Interpreter& interp) { succeedWith(interp, std::sqrt(realArgument(interp))); }

void tan(Interpreter& interp) {
  const double x = realArgument(interp);
  const double c = std::cos(x);
  if (c == 0.0) return fail(interp);
  succeedWith(interp, std::sin(x) / c);
}

void cotan(Interpreter& interp) {
  const double x = realArgument(interp);
  const double s = std::sin(x);
  if (s == 0.0) return fail(interp);
  succeedWith(interp, std::cos(x) / s);
}

// The principal values on [-1, 1]; only arguments outside it fail.
void arcsin(Interpreter& interp) {
  const double x = realArgument(interp);
  if (x < -1.0 || x > 1.0) return fail(interp);
  succeedWith(interp, std::asin(x));
}

void arccos(Interpreter& interp) {
  const double x = realArgument(interp);
  if (x < -1.0 || x > 1.0) return fail(interp);
  succeedWith(interp, std::acos(x));
}

void trunc(Interpreter& interp) { succeedWithLongint(interp, std::trunc(realArgument(interp))); }

// Halves away from zero: round(2.5) is 3, round(-2.5) is -3.
void round(Interpreter& interp) { succeedWithLongint(interp, std::round(realArgument(interp))); }

}  // namespace kvn::builtin
