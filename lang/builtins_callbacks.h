// The callbacks of the built-in functions. Each reads its arguments from
// the interpreter's call area, writes the result slot of its result type
// and sets the success flag on every path.
#pragma once

namespace kvn {

struct LibraryContext;

namespace builtin {

// Mathematics (REAL unless noted).
void pi(LibraryContext& context);
void exp(LibraryContext& context);
void sin(LibraryContext& context);
void random(LibraryContext& context);  // LONGINT
void cos(LibraryContext& context);
void ln(LibraryContext& context);
void log10(LibraryContext& context);
void log2(LibraryContext& context);
void abs(LibraryContext& context);
void arctan(LibraryContext& context);
void sqr(LibraryContext& context);
void sqrt(LibraryContext& context);
void tan(LibraryContext& context);
void cotan(LibraryContext& context);
void arcsin(LibraryContext& context);
void arccos(LibraryContext& context);
void trunc(LibraryContext& context);  // LONGINT
void round(LibraryContext& context);  // LONGINT

// Characters and strings.
void chr(LibraryContext& context);
void ord(LibraryContext& context);
void copy(LibraryContext& context);
void length(LibraryContext& context);
void insert(LibraryContext& context);
void remove(LibraryContext& context);  // "delete"
void pos(LibraryContext& context);
void val(LibraryContext& context);
void str(LibraryContext& context);

// Memory handles.
void getmem(LibraryContext& context);
void freemem(LibraryContext& context);

}  // namespace builtin
}  // namespace kvn
