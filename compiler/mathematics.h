// The mathematical built-ins the machine runs in place, each as its
// callback (lang/builtins_math.cpp) computes it: the result rounded to a
// 6-byte real (a REAL) or a whole number that must fit a LONGINT (trunc,
// round), or the failure its callback reports.
#pragma once

#include <cmath>
#include <cstdint>

#include "lang/builtins_callbacks.h"
#include "platform/arithmetic.h"
#include "platform/real6.h"
#include "platform/runtime_error.h"
#include "tables/call_area.h"

namespace kvn {

enum class Mathematics : std::uint8_t {
  none, pi, exp, sin, cos, ln, log10, log2, abs, arctan, sqr, sqrt, tan, cotan, arcsin, arccos, trunc, round,
};

inline Mathematics mathematicsOf(SystemCallback callback) {
  struct Entry {
    SystemCallback callback;
    Mathematics function;
  };
  static constexpr Entry kFunctions[] = {
      {&builtin::pi, Mathematics::pi},         {&builtin::exp, Mathematics::exp},
      {&builtin::sin, Mathematics::sin},       {&builtin::cos, Mathematics::cos},
      {&builtin::ln, Mathematics::ln},         {&builtin::log10, Mathematics::log10},
      {&builtin::log2, Mathematics::log2},     {&builtin::abs, Mathematics::abs},
      {&builtin::arctan, Mathematics::arctan}, {&builtin::sqr, Mathematics::sqr},
      {&builtin::sqrt, Mathematics::sqrt},     {&builtin::tan, Mathematics::tan},
      {&builtin::cotan, Mathematics::cotan},   {&builtin::arcsin, Mathematics::arcsin},
      {&builtin::arccos, Mathematics::arccos}, {&builtin::trunc, Mathematics::trunc},
      {&builtin::round, Mathematics::round},
  };
  for (const Entry& entry : kFunctions) {
    if (entry.callback == callback) return entry.function;
  }
  return Mathematics::none;
}

// What the function gives for `x`: the fault's run-time error number (0
// for none), `failed` where the function reports failure (a script
// error), the value in `out` and in its result slot otherwise.
inline ArithmeticFault computeMathematics(Mathematics function, double x, CallArea& area, double& out, bool& failed) {
  failed = false;
  double exact = 0.0;
  switch (function) {
    case Mathematics::pi: exact = real6Pi(); break;
    case Mathematics::exp: exact = std::exp(x); break;
    case Mathematics::sin: exact = std::sin(x); break;
    case Mathematics::cos: exact = std::cos(x); break;
    case Mathematics::ln:
    case Mathematics::log10:
    case Mathematics::log2:
      if (x <= 0) {
        failed = true;
        return noFault;
      }
      exact = function == Mathematics::ln      ? std::log(x)
              : function == Mathematics::log10 ? std::log(x) / std::log(10.0)
                                               : std::log(x) / std::log(2.0);
      break;
    case Mathematics::abs: exact = std::fabs(x); break;
    case Mathematics::arctan: exact = std::atan(x); break;
    case Mathematics::sqr: exact = x * x; break;
    case Mathematics::sqrt: exact = std::sqrt(x); break;
    case Mathematics::tan:
    case Mathematics::cotan: {
      const double c = std::cos(x);
      const double s = std::sin(x);
      if ((function == Mathematics::tan ? c : s) == 0.0) {
        failed = true;
        return noFault;
      }
      exact = function == Mathematics::tan ? s / c : c / s;
      break;
    }
    case Mathematics::arcsin:
    case Mathematics::arccos:
      if (x < -1.0 || x > 1.0) {
        failed = true;
        return noFault;
      }
      exact = function == Mathematics::arcsin ? std::asin(x) : std::acos(x);
      break;
    case Mathematics::trunc:
    case Mathematics::round: {
      const double whole = function == Mathematics::trunc ? std::trunc(x) : std::round(x);
      if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return runtime_codes::invalidFloatingOperation;
      area.longResult = static_cast<std::int32_t>(whole);
      out = area.longResult;
      return noFault;
    }
    case Mathematics::none: break;
  }
  if (const ArithmeticFault fault = roundedChecked(exact, area.realResult)) return fault;
  out = area.realResult;
  return noFault;
}

}  // namespace kvn
