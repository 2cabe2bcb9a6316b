// Whether `a RELATION b` holds for the six relational tokens. Strings
// compare by std::string's own order: byte by byte as unsigned values, the
// shorter first when it begins the other.
#pragma once

#include "interp/tokens.h"

namespace kvn {

template <class T>
[[gnu::always_inline]] inline bool relationHolds(int relation, const T& a, const T& b) {
  switch (relation) {
    case tok::equal: return a == b;
    case tok::notEqual: return !(a == b);
    case tok::less: return a < b;
    case tok::greater: return b < a;
    case tok::lessEqual: return !(b < a);
    default: return !(a < b);
  }
}

}  // namespace kvn
