// READ and READLN's reading of one value into a variable, by the
// variable's type: a STRING or a PCHAR takes the rest of the line (at
// most 255 or 1000 characters), a CHAR one character, a number the next
// word, which must be a number of the variable's kind. The text path and
// the compiled routines read through it alike.
#pragma once

#include "platform/text_file.h"
#include "tables/stored_value.h"
#include "tables/value_type.h"

namespace kvn {

// Whether a variable of the type can be read into.
bool readsValue(ValueType type);

// Reads into `target`, of a type readsValue accepts; a failed read or a
// word that is no number of the kind is a run-time error.
void readValueInto(TextFile& in, const StoredValue& target);

// A file operation's result code: 0, or a run-time error.
void checkInputOutput(int code);

}  // namespace kvn
