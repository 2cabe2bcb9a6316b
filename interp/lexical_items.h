// The items of the scanner within one line: where a string literal, a
// number or an operator that starts at a position ends, and which token a
// single character is. Pure functions on the text, so that the scanner and
// the load-time check of constructs read a line alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interp/error_messages.h"

namespace kvn::lexical {

// A string literal whose delimiter stands at `pos` (1-based): its text, a
// doubled delimiter standing for one. True with `pos` just past the
// closing delimiter; false when the line ends first (`pos` past the end).
bool readString(std::string_view line, int& pos, std::string& text);

// A number whose first digit stands at `pos`: nothing, with `pos` just past
// it and `real` telling a real literal (a "." or an exponent) from an
// integer; otherwise the scanner's error (a misplaced ".", a second
// exponent letter) with `pos` on the offending character.
std::optional<ScriptError> readNumber(std::string_view line, int& pos, bool& real);

// The operator that starts with one of ":", "<", "=", ">" at `pos`: its
// token code, with `pos` just past it.
int readOperator(std::string_view line, int& pos);

// The token of a one-character item (, ( ) ; + / - * % [ ]), or -1.
int singleCharacterToken(char c);

bool isDigit(char c);
bool startsOperator(char c);

}  // namespace kvn::lexical
