// Whether the interpreter remembers what it has already worked out
// (scanned tokens, name lookups, parsed headers) or works everything out
// again each time. A build with KAVRIN_NO_CACHES turns every cache off;
// the test suite builds such a kavrin beside the normal one and checks
// that both do exactly the same.
#pragma once

namespace kvn {

#ifdef KAVRIN_NO_CACHES
inline constexpr bool cachesOn = false;
#else
inline constexpr bool cachesOn = true;
#endif

}  // namespace kvn
