// The mathematical built-ins. Every result is rounded to the nearest
// 6-byte real as it is delivered; a result beyond the range stops the run
// with run-time error 205, one that is not a number (the square root of a
// negative number) with 207.
#include <cmath>
#include <cstdint>

#include "lang/builtins_callbacks.h"
#include "lang/library_context.h"
#include "platform/arithmetic.h"
#include "platform/real6.h"
#include "platform/runtime_error.h"

namespace kvn::builtin {
namespace {

double realArgument(LibraryContext& context) { return context.callArea.arguments[0].real(); }

void succeedWith(LibraryContext& context, double result) {
  context.callArea.realResult = toReal6(result);
  context.callArea.successFlag = 1;
}

void fail(LibraryContext& context) { context.callArea.successFlag = 0; }

// A whole number that must fit a LONGINT; beyond it is run-time error 207.
void succeedWithLongint(LibraryContext& context, double whole) {
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
    runtimeError(runtime_codes::invalidFloatingOperation);
  }
  context.callArea.longResult = static_cast<std::int32_t>(whole);
  context.callArea.successFlag = 1;
}

// ln x divided by ln of a divisor (1 for ln itself); x <= 0 fails.
void logarithm(LibraryContext& context, double divisor) {
  const double x = realArgument(context);
  if (x <= 0) return fail(context);
  succeedWith(context, std::log(x) / divisor);
}

}  // namespace

void pi(LibraryContext& context) { succeedWith(context, real6Pi()); }
void exp(LibraryContext& context) { succeedWith(context, std::exp(realArgument(context))); }
void sin(LibraryContext& context) { succeedWith(context, std::sin(realArgument(context))); }
void cos(LibraryContext& context) { succeedWith(context, std::cos(realArgument(context))); }

void random(LibraryContext& context) {
  const auto n = static_cast<std::uint16_t>(context.callArea.arguments[0].longint());
  context.callArea.longResult = static_cast<std::int32_t>(context.library.random.next(n));
  context.callArea.successFlag = 1;
}

void ln(LibraryContext& context) { logarithm(context, 1.0); }
void log10(LibraryContext& context) { logarithm(context, std::log(10.0)); }
void log2(LibraryContext& context) { logarithm(context, std::log(2.0)); }

void abs(LibraryContext& context) { succeedWith(context, std::fabs(realArgument(context))); }
void arctan(LibraryContext& context) { succeedWith(context, std::atan(realArgument(context))); }

void sqr(LibraryContext& context) {
  const double x = realArgument(context);
  succeedWith(context, x * x);
}

// A negative argument gives NaN: run-time error 207.
void sqrt(LibraryContext& context) { succeedWith(context, std::sqrt(realArgument(context))); }

void tan(LibraryContext& context) {
  const double x = realArgument(context);
  const double c = std::cos(x);
  if (c == 0.0) return fail(context);
  succeedWith(context, std::sin(x) / c);
}

void cotan(LibraryContext& context) {
  const double x = realArgument(context);
  const double s = std::sin(x);
  if (s == 0.0) return fail(context);
  succeedWith(context, std::cos(x) / s);
}

// The principal values on [-1, 1]; only arguments outside it fail.
void arcsin(LibraryContext& context) {
  const double x = realArgument(context);
  if (x < -1.0 || x > 1.0) return fail(context);
  succeedWith(context, std::asin(x));
}

void arccos(LibraryContext& context) {
  const double x = realArgument(context);
  if (x < -1.0 || x > 1.0) return fail(context);
  succeedWith(context, std::acos(x));
}

void trunc(LibraryContext& context) { succeedWithLongint(context, std::trunc(realArgument(context))); }

// Halves away from zero: round(2.5) is 3, round(-2.5) is -3.
void round(LibraryContext& context) { succeedWithLongint(context, std::round(realArgument(context))); }

}  // namespace kvn::builtin
