// Checks of what the code takes as given: the invariants its comments
// state. A debug build (no NDEBUG: the sanitizer build the suite runs)
// checks them and stops at the first one broken, naming it; any other
// build compiles them away, the condition still type-checked but never
// evaluated.
#pragma once

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>

namespace kvn {

[[noreturn]] inline void invariantBroken(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace kvn

#define KAVRIN_INVARIANT(condition) \
  ((condition) ? static_cast<void>(0) : ::kvn::invariantBroken(#condition, __FILE__, __LINE__))
#else
#define KAVRIN_INVARIANT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
