/*
 * Reads single items of a script line: strings, numbers, operators and one-character tokens.
 * Positions count from 1. The three readers take pos at the item's first character and, on
 * success, leave it just past the last. They do not check that first character, so the caller must
 * choose the reader by it.
 */
#include "interp/lexical_items.h"

#include "interp/tokens.h"

namespace kvn::lexical {

namespace {

char at(std::string_view line, int pos) { return line[static_cast<std::size_t>(pos - 1)]; }

}  // namespace

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsOperator(char c) { return c == ':' || c == '<' || c == '=' || c == '>'; }

// Characters that startsOperator accepts give -1 here, since they may begin a two-character
// operator.
int singleCharacterToken(char c) {
  switch (c) {
    case ',': return tok::comma;
    case '(': return tok::openParen;
    case ')': return tok::closeParen;
    case ';': return tok::semicolon;
    case '+': return tok::plus;
    case '/': return tok::slash;
    case '-': return tok::minus;
    case '*': return tok::star;
    case '%': return tok::percent;
    case '[': return tok::openBracket;
    case ']': return tok::closeBracket;
    default: return -1;
  }
}

bool readString(std::string_view line, int& pos, std::string& text) {
  const char delimiter = at(line, pos);
  const int size = static_cast<int>(line.size());
  text.clear();
  ++pos;
  while (pos <= size) {
    const char c = at(line, pos);
    if (c == delimiter) {
      // A doubled delimiter stands for one: 'it''s' yields it's. The size test comes first so that
      // the look-ahead stays inside the line.
      if (pos == size || at(line, pos + 1) != delimiter) {
        ++pos;
        return true;
      }
      text.push_back(delimiter);
      pos += 2;
    } else {
      text.push_back(c);
      ++pos;
    }
  }
  // The line ended before the closing delimiter: pos is past the end and text holds what was read
  // so far.
  return false;
}

// Reading 12+3 from position 1 stops at the plus, with pos 3 and real false, because a sign is
// taken only after an exponent letter. On an error pos stays on the offending character and real
// is not set.
std::optional<ScriptError> readNumber(std::string_view line, int& pos, bool& real) {
  const int size = static_cast<int>(line.size());
  bool dot = false;
  bool exponent = false;
  bool sign = false;
  for (;;) {
    ++pos;
    if (pos > size) break;
    const char c = at(line, pos);
    if (isDigit(c)) continue;
    if (c == '.') {
      if (dot || exponent) return ScriptError::misplacedPoint;
      dot = true;
      continue;
    }
    if (c == 'E' || c == 'e') {
      if (exponent) return ScriptError::multipleExponents;
      exponent = true;
      continue;
    }
    if ((c == '+' || c == '-') && exponent && !sign) {
      sign = true;
      continue;
    }
    break;
  }
  real = dot || exponent;
  return std::nullopt;
}

int readOperator(std::string_view line, int& pos) {
  const char first = at(line, pos);
  ++pos;
  if (pos <= static_cast<int>(line.size())) {
    const char second = at(line, pos);
    int pair = -1;
    if (first == ':' && second == '=') pair = tok::assign;
    else if (first == '<' && second == '>') pair = tok::notEqual;
    else if (first == '>' && second == '=') pair = tok::greaterEqual;
    else if (first == '<' && second == '=') pair = tok::lessEqual;
    // Any other pair is its first character alone.
    if (pair >= 0) {
      ++pos;
      return pair;
    }
  }
  switch (first) {
    case '=': return tok::equal;
    case ':': return tok::colon;
    case '>': return tok::greater;
    // Reached for < alone, provided the caller started on a character that startsOperator accepts.
    default: return tok::less;
  }
}

}  // namespace kvn::lexical
