// The callbacks of the built-in functions. Each reads its arguments from
// the interpreter's call area, writes the result slot of its result type
// and sets the success flag on every path.
#pragma once

namespace kvn {

class Interpreter;

namespace builtin {

// Mathematics (REAL unless noted).
void pi(Interpreter& interp);
void exp(Interpreter& interp);
void sin(Interpreter& interp);
void random(Interpreter& interp);  // LONGINT
void cos(Interpreter& interp);
void ln(Interpreter& interp);
void log10(Interpreter& interp);
void log2(Interpreter& interp);
void abs(Interpreter& interp);
void arctan(Interpreter& interp);
void sqr(Interpreter& interp);
void sqrt(Interpreter& interp);
void tan(Interpreter& interp);
void cotan(Interpreter& interp);
void arcsin(Interpreter& interp);
void arccos(Interpreter& interp);
void trunc(Interpreter& interp);  // LONGINT
void round(Interpreter& interp);  // LONGINT

// Characters and strings.
void chr(Interpreter& interp);
void ord(Interpreter& interp);
void copy(Interpreter& interp);
void length(Interpreter& interp);
void insert(Interpreter& interp);
void remove(Interpreter& interp);  // "delete"
void pos(Interpreter& interp);
void val(Interpreter& interp);
void str(Interpreter& interp);

// Memory handles.
void getmem(Interpreter& interp);
void freemem(Interpreter& interp);

}  // namespace builtin
}  // namespace kvn
