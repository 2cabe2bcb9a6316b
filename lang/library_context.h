// What a library function sees of the interpreter that calls it: the call
// area through which its arguments come and its result goes, and the
// function library's own state. The interpreter is a LibraryContext, so a
// callback reaches nothing else of it.
#pragma once

#include "lang/library_state.h"
#include "tables/call_area.h"

namespace kvn {

struct LibraryContext {
  CallArea callArea;
  LibraryState library;

 protected:
  LibraryContext() = default;
  ~LibraryContext() = default;
};

}  // namespace kvn
