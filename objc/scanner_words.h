// Cutting words out of a source line. Positions count from 1; a word is a
// maximal run of characters other than the separators tab and space.
#pragma once

#include <string>
#include <string_view>

namespace kvn::qel {

inline bool isSeparator(char c) { return c == ' ' || c == '\t'; }

// Advances `o` over separators while `o` <= length of `s`.
void skipBlanks(std::string_view s, int& o);

// Skips blanks, then takes the characters from `o` up to the next separator
// or the end of `s`, leaving `o` just behind them; converted to capitals
// when `mu`. A word that ends with "+" (other than "+" itself) loses the
// "+" and `o` moves back by one, so that the next word read is "+". At the
// end of the line the word is empty.
std::string readWord(std::string_view s, int& o, bool mu);

// `s` without its trailing spaces (tabs stay).
std::string_view cutEdge(std::string_view s);

// Converts the letters a to z to capitals; every other character stays.
std::string makeUpper(std::string_view s);
void makeUpperInPlace(std::string& s);

}  // namespace kvn::qel
