// The scanner: turns the text at the scan position into one token at a
// time, moving from line to line through the code table.
#include <array>

#include "interp/char_sets.h"
#include "interp/interpreter.h"

namespace kvn {
namespace {

struct CharSet {
  std::array<bool, 256> members{};
  constexpr explicit CharSet(std::string_view chars) {
    for (char c : chars) members[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool operator()(char c) const { return members[static_cast<unsigned char>(c)]; }
};

constexpr CharSet kBlanks("\t ");
constexpr CharSet kWordStop("\t ()*+,-/:;[]");
constexpr CharSet kHeaderStop("\t (:;");
constexpr CharSet kOperatorStart(":<=>");
constexpr CharSet kOperatorSecond("=><");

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const bool* wordStopSet() { return kWordStop.members.data(); }
const bool* blankStopSet() { return kBlanks.members.data(); }
const bool* headerStopSet() { return kHeaderStop.members.data(); }

void Interpreter::skipBlanks(std::string_view text, int& pos) {
  if (pos < 1) pos = 1;
  const int size = static_cast<int>(text.size());
  while (pos <= size && kBlanks(text[static_cast<std::size_t>(pos - 1)])) ++pos;
}

std::string Interpreter::upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string_view Interpreter::getWord(std::string_view text, int& pos, bool upcase, const bool* stopSet,
                                      std::string& out) {
  skipBlanks(text, pos);
  const int size = static_cast<int>(text.size());
  const int start = pos;
  while (pos <= size && !stopSet[static_cast<unsigned char>(text[static_cast<std::size_t>(pos - 1)])]) ++pos;
  out.assign(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(pos - start)));
  if (upcase) {
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  if (out.size() > 1 && static_cast<unsigned char>(out.back()) == 255) {
    out.pop_back();
    --pos;
  }
  return out;
}

void Interpreter::setLine(std::int32_t number) {
  if (number >= 1 && number <= lineCount) {
    currentLine = *codeTable->at(static_cast<std::size_t>(number - 1)).text;
  }
}

void Interpreter::jumpTo(int line, int position) {
  lineNumber = line;
  linePos = position;
  setLine(line);
}

// Moves to the start of the next line; false past the last line.
bool Interpreter::advanceLine() {
  ++lineNumber;
  if (lineNumber > lineCount) return false;
  linePos = 1;
  setLine(lineNumber);
  return true;
}

void Interpreter::nextToken() {
  if (errorFlag) {
    token = tok::error;
    return;
  }
  skipBlanks(currentLine, linePos);
  for (;;) {
    if (linePos > static_cast<int>(currentLine.size())) {
      if (!advanceLine()) {
        token = tok::end;
        return;
      }
      skipBlanks(currentLine, linePos);
      continue;
    }
    if (currentLine[static_cast<std::size_t>(linePos - 1)] != '{') break;
    skipRemark();
    if (errorFlag) {
      token = tok::error;
      return;
    }
    skipBlanks(currentLine, linePos);
  }
  const char c = currentLine[static_cast<std::size_t>(linePos - 1)];
  if (c == '"' || c == '\'') {
    scanString();
  } else if (isDigit(c)) {
    scanNumber();
  } else if (kOperatorStart(c)) {
    scanOperator();
  } else if (const int single = singleCharacterToken(c); single >= 0) {
    token = single;
    ++linePos;
  } else {
    getWord(currentLine, linePos, true, kWordStop.members.data(), tokenText);
    token = classifyWord(tokenText);
  }
}

void Interpreter::skipRemark() {
  do {
    ++linePos;
    while (linePos > static_cast<int>(currentLine.size())) {
      if (!advanceLine()) raise(9);
    }
  } while (currentLine[static_cast<std::size_t>(linePos - 1)] != '}');
  ++linePos;
}

void Interpreter::scanString() {
  const char delimiter = currentLine[static_cast<std::size_t>(linePos - 1)];
  const int size = static_cast<int>(currentLine.size());
  tokenText.clear();
  ++linePos;
  while (linePos <= size) {
    const char c = currentLine[static_cast<std::size_t>(linePos - 1)];
    if (c == delimiter) {
      if (linePos == size || currentLine[static_cast<std::size_t>(linePos)] != delimiter) {
        ++linePos;
        token = tok::stringLiteral;
        return;
      }
      tokenText.push_back(delimiter);
      linePos += 2;
    } else {
      tokenText.push_back(c);
      ++linePos;
    }
  }
  token = tok::error;
  raise(5);
}

void Interpreter::scanNumber() {
  const int size = static_cast<int>(currentLine.size());
  const int start = linePos;
  bool dot = false;
  bool exponent = false;
  bool sign = false;
  for (;;) {
    ++linePos;
    if (linePos > size) break;
    const char c = currentLine[static_cast<std::size_t>(linePos - 1)];
    if (isDigit(c)) continue;
    if (c == '.') {
      if (dot || exponent) {
        token = tok::error;
        raise(6);
      }
      dot = true;
      continue;
    }
    if (c == 'E' || c == 'e') {
      if (exponent) {
        token = tok::error;
        raise(7);
      }
      exponent = true;
      continue;
    }
    if ((c == '+' || c == '-') && exponent && !sign) {
      sign = true;
      continue;
    }
    break;
  }
  tokenText.assign(currentLine.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(linePos - start)));
  token = dot || exponent ? tok::realLiteral : tok::integerLiteral;
}

void Interpreter::scanOperator() {
  const char first = currentLine[static_cast<std::size_t>(linePos - 1)];
  ++linePos;
  if (linePos <= static_cast<int>(currentLine.size())) {
    const char second = currentLine[static_cast<std::size_t>(linePos - 1)];
    if (kOperatorSecond(second)) {
      int pair = -1;
      if (first == ':' && second == '=') pair = tok::assign;
      else if (first == '<' && second == '>') pair = tok::notEqual;
      else if (first == '>' && second == '=') pair = tok::greaterEqual;
      else if (first == '<' && second == '=') pair = tok::lessEqual;
      if (pair >= 0) {
        ++linePos;
        token = pair;
        return;
      }
      // Any other pair is its first character alone.
    }
  }
  switch (first) {
    case '=': token = tok::equal; break;
    case ':': token = tok::colon; break;
    case '>': token = tok::greater; break;
    default: token = tok::less; break;
  }
}

int Interpreter::classifyWord(std::string_view word) {
  if (cmdTable->findByName(word)) return cmdTable->current().code;
  if (prcTable->findByName(word)) return tok::routineName;
  if (varTable->findByKey(static_cast<std::int16_t>(callDepth), word)) return tok::localVariable;
  if (varTable->findByKey(-1, word)) return tok::globalVariable;
  return tok::unknownIdentifier;
}

void Interpreter::pushPosition() {
  if (positionDepth == positionStack.size()) positionStack.emplace_back();
  SavedPosition& saved = positionStack[positionDepth++];
  saved.lineNumber = lineNumber;
  saved.token = token;
  saved.tokenText.assign(tokenText);
  saved.callDepth = callDepth;
  saved.linePos = linePos;
}

void Interpreter::popPosition() {
  if (positionDepth == 0) raise(10);
  SavedPosition& saved = positionStack[--positionDepth];
  lineNumber = saved.lineNumber;
  token = saved.token;
  tokenText.swap(saved.tokenText);
  callDepth = saved.callDepth;
  linePos = saved.linePos;
  setLine(lineNumber);
}

int Interpreter::peekToken() {
  const std::int32_t savedLine = lineNumber;
  const int savedPos = linePos;
  const int savedToken = token;
  const std::string_view savedText = currentLine;
  tokenText.swap(peekSavedText_);
  nextToken();
  const int peeked = token;
  tokenText.swap(peekSavedText_);
  lineNumber = savedLine;
  linePos = savedPos;
  token = savedToken;
  currentLine = savedText;
  return peeked;
}

}  // namespace kvn
