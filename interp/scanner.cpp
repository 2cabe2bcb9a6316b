// The scanner: turns the text at the scan position into one token at a
// time, moving from line to line through the code table.
#include <array>

#include "interp/char_sets.h"
#include "interp/interpreter.h"
#include "interp/lexical_items.h"
#include "interp/word_index.h"
#include "lang/number_text.h"
#include "tables/cache_switch.h"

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

// The letters a to z as capitals; every other character stays.
void upcaseInPlace(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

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
  upcaseInPlace(out);
  return out;
}

std::string_view Interpreter::getWord(std::string_view text, int& pos, bool upcase, const bool* stopSet,
                                      std::string& out) {
  skipBlanks(text, pos);
  const int size = static_cast<int>(text.size());
  const int start = pos;
  while (pos <= size && !stopSet[static_cast<unsigned char>(text[static_cast<std::size_t>(pos - 1)])]) ++pos;
  out.assign(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(pos - start)));
  if (upcase) upcaseInPlace(out);
  // The byte 255 is no stop character, yet it never ends a longer word: the
  // word is cut before it and the position steps back, so that it is read
  // again as a word of its own (and, alone, found as no name).
  if (out.size() > 1 && static_cast<unsigned char>(out.back()) == 255) {
    out.pop_back();
    --pos;
  }
  return out;
}

std::string_view Interpreter::lineText(std::int32_t number) const {
  return *codeTable->at(static_cast<std::size_t>(number - 1)).text;
}

void Interpreter::setLine(std::int32_t number) {
  if (number >= 1 && number <= lineCount) scanner_.line = lineText(number);
}

void Interpreter::jumpTo(int line, int position) {
  scanner_.lineNumber = line;
  scanner_.linePos = position;
  setLine(line);
}

// Moves to the start of the next line; false past the last line.
bool Interpreter::advanceLine() {
  ++scanner_.lineNumber;
  if (scanner_.lineNumber > lineCount) return false;
  scanner_.linePos = 1;
  setLine(scanner_.lineNumber);
  return true;
}

// Scans one token from the scan position into `token` and, for literals
// and words, `text`: replayed when the same position was scanned before.
void Interpreter::scanToken(std::string& text) {
  scanner_.lastFound = FoundRecord::none;
  scanner_.scannedNumber = LiteralNumber{};
  if (cachesOn) {
    if (const ScannedToken* scan = scanner_.tokenCache.find(scanner_.lineNumber, scanner_.linePos)) {
      replayScan(*scan, text);
      return;
    }
  }
  const std::int32_t startLine = scanner_.lineNumber;
  const int startPos = scanner_.linePos;
  const bool word = scanText(text);
  const int token = scanner_.token;
  if (cachesOn && scanner_.rememberingScans && token != tok::end && token != tok::error) {
    rememberScan(startLine, startPos, word, text);
  }
}

void Interpreter::rememberScan(std::int32_t startLine, int startPos, bool word, const std::string& text) {
  const int token = scanner_.token;
  ScannedToken scan;
  scan.isWord = word;
  scan.code = word && scanner_.lastFound != FoundRecord::keyword ? tok::unknownIdentifier : token;
  scan.endLine = scanner_.lineNumber;
  scan.endPos = scanner_.linePos;
  if (word || token == tok::stringLiteral || token == tok::realLiteral || token == tok::integerLiteral) {
    scan.text = text;
  }
  if (token == tok::realLiteral || token == tok::integerLiteral) {
    std::size_t badPosition = 0;
    scan.hasNumber = parseNumberText(text, false, scan.number, badPosition);
    scanner_.scannedNumber = LiteralNumber{scan.hasNumber, scan.number};
  }
  scanner_.tokenCache.remember(startLine, startPos, std::move(scan));
}

// Does what the scan that produced `scan` did: the same end position, text
// and token; a word that is no keyword is looked up again.
void Interpreter::replayScan(const ScannedToken& scan, std::string& text) {
  if (scan.endLine != scanner_.lineNumber) {
    scanner_.lineNumber = scan.endLine;
    setLine(scanner_.lineNumber);
  }
  scanner_.linePos = scan.endPos;
  if (scan.isWord) {
    text.assign(scan.text);
    scanner_.token = scan.code == tok::unknownIdentifier ? lookUpName(text) : keywordFound(scan.code);
    return;
  }
  scanner_.token = scan.code;
  if (scanner_.token == tok::stringLiteral) {
    text.assign(scan.text);
  } else if (scanner_.token == tok::realLiteral || scanner_.token == tok::integerLiteral) {
    text.assign(scan.text);
    scanner_.scannedNumber = LiteralNumber{scan.hasNumber, scan.number};
  }
}

// Scans the text at the scan position; true when the token is a word.
bool Interpreter::scanText(std::string& text) {
  skipBlanks(scanner_.line, scanner_.linePos);
  for (;;) {
    if (scanner_.linePos > static_cast<int>(scanner_.line.size())) {
      if (!advanceLine()) {
        scanner_.token = tok::end;
        return false;
      }
      skipBlanks(scanner_.line, scanner_.linePos);
      continue;
    }
    if (scanner_.line[static_cast<std::size_t>(scanner_.linePos - 1)] != '{') break;
    skipRemark();
    if (errorFlag) {
      scanner_.token = tok::error;
      return false;
    }
    skipBlanks(scanner_.line, scanner_.linePos);
  }
  const char c = scanner_.line[static_cast<std::size_t>(scanner_.linePos - 1)];
  if (c == '"' || c == '\'') {
    scanString(text);
  } else if (lexical::isDigit(c)) {
    scanNumber(text);
  } else if (lexical::startsOperator(c)) {
    scanner_.token = lexical::readOperator(scanner_.line, scanner_.linePos);
  } else if (const int single = lexical::singleCharacterToken(c); single >= 0) {
    scanner_.token = single;
    ++scanner_.linePos;
  } else {
    getWord(scanner_.line, scanner_.linePos, true, kWordStop.members.data(), text);
    scanner_.token = classifyWord(text);
    return true;
  }
  return false;
}

bool Interpreter::peekCacheMatches() const {
  const PeekedToken& peeked = scanner_.peeked;
  return cachesOn && peeked.valid && peeked.startLine == scanner_.lineNumber && peeked.startPos == scanner_.linePos &&
         peeked.callDepth == callDepth && peeked.variableGeneration == variableGeneration_ &&
         peeked.routineGeneration == routineGeneration_;
}

// Leaves the record the peeked word's lookup found in its table's current
// buffer, as the lookup itself did: statements read the routine or
// variable a name stands for from there right after reading the name, and
// the buffer may have been used for another lookup since the peek.
void Interpreter::restorePeekedRecord() {
  switch (scanner_.peeked.found) {
    case FoundRecord::routine: prcTable->current() = scanner_.peeked.routine; break;
    case FoundRecord::variable: varTable->current() = scanner_.peeked.variable; break;
    case FoundRecord::keyword:
    case FoundRecord::none: break;
  }
}

void Interpreter::nextToken() {
  if (errorFlag) {
    scanner_.token = tok::error;
    return;
  }
  if (peekCacheMatches()) {
    scanner_.peeked.valid = false;
    restorePeekedRecord();
    scanner_.restore(scanner_.peeked.end);
    return;
  }
  scanner_.peeked.valid = false;
  scanToken(scanner_.tokenText);
  scanner_.literal = scanner_.scannedNumber;
}

// The next token's code without consuming it. The peeked token is kept, so
// that peeking again or reading it costs no second scan.
int Interpreter::peekToken() {
  if (errorFlag) return tok::error;
  if (cachesOn) {
    // A remembered scan of anything but a name is peeked at no cost: its
    // scan leaves nothing behind but what reading it sets again.
    if (const ScannedToken* scan = scanner_.tokenCache.find(scanner_.lineNumber, scanner_.linePos)) {
      if (!scan->isWord) return scan->code;
      if (scan->code != tok::unknownIdentifier) return keywordFound(scan->code);
    }
  }
  if (peekCacheMatches()) {
    restorePeekedRecord();
    return scanner_.peeked.end.token;
  }
  const ScanPosition start = scanner_.position();
  const int startToken = scanner_.token;
  PeekedToken& peeked = scanner_.peeked;
  peeked.valid = false;
  peeked.end.tokenText.clear();
  scanToken(peeked.end.tokenText);
  const int token = scanner_.token;
  peeked.startLine = start.lineNumber;
  peeked.startPos = start.linePos;
  peeked.callDepth = callDepth;
  peeked.variableGeneration = variableGeneration_;
  peeked.routineGeneration = routineGeneration_;
  peeked.end.position = scanner_.position();
  peeked.end.token = token;
  peeked.end.hasText = token == tok::stringLiteral || token == tok::realLiteral || token == tok::integerLiteral ||
                       scanner_.lastFound != FoundRecord::none || token == tok::unknownIdentifier;
  peeked.end.literal = scanner_.scannedNumber;
  peeked.found = scanner_.lastFound;
  switch (scanner_.lastFound) {
    case FoundRecord::routine: peeked.routine = prcTable->current(); break;
    case FoundRecord::variable: peeked.variable = varTable->current(); break;
    case FoundRecord::keyword:
    case FoundRecord::none: break;
  }
  peeked.valid = token != tok::error;
  scanner_.moveTo(start);
  scanner_.token = startToken;
  return token;
}

// Whether the next token is a semicolon. A word remembered at the scan
// position is none; peeking it would only look it up.
bool Interpreter::semicolonFollows() {
  if (cachesOn && !errorFlag) {
    const ScannedToken* scan = scanner_.tokenCache.find(scanner_.lineNumber, scanner_.linePos);
    if (scan != nullptr && scan->isWord) return false;
  }
  return peekToken() == tok::semicolon;
}

// Whether the next token is the keyword `keyword`; as above, a name
// remembered at the scan position is no keyword.
bool Interpreter::keywordFollows(int keyword) {
  if (cachesOn && !errorFlag) {
    const ScannedToken* scan = scanner_.tokenCache.find(scanner_.lineNumber, scanner_.linePos);
    if (scan != nullptr && scan->isWord && scan->code == tok::unknownIdentifier) return false;
  }
  return peekToken() == keyword;
}

// Reads the next token when it is the keyword `keyword`; whether it was.
// A keyword remembered at the scan position is replayed at once, as
// reading it would.
bool Interpreter::acceptKeyword(int keyword) {
  if (cachesOn && !errorFlag) {
    if (const ScannedToken* scan = scanner_.tokenCache.find(scanner_.lineNumber, scanner_.linePos)) {
      if (!scan->isWord || scan->code == tok::unknownIdentifier) return false;
      if (scan->code != keyword) {
        keywordFound(scan->code);
        return false;
      }
      replayKeyword(*scan);
      return true;
    }
  }
  if (!keywordFollows(keyword)) return false;
  nextToken();
  return true;
}

// Reads the keyword remembered at the scan position as nextToken would
// read it (a keyword's scan leaves nothing else behind); false, nothing
// read, where no keyword's scan is remembered there.
bool Interpreter::readRememberedKeyword() {
  if (errorFlag) return false;
  const ScannedToken* scan = scanner_.tokenCache.find(scanner_.lineNumber, scanner_.linePos);
  if (scan == nullptr || !scan->isWord || scan->code == tok::unknownIdentifier) return false;
  replayKeyword(*scan);
  return true;
}

// What replayScan and nextToken do for a keyword, in one.
void Interpreter::replayKeyword(const ScannedToken& scan) {
  scanner_.peeked.valid = false;
  scanner_.scannedNumber = LiteralNumber{};
  scanner_.literal = LiteralNumber{};
  if (scan.endLine != scanner_.lineNumber) {
    scanner_.lineNumber = scan.endLine;
    setLine(scanner_.lineNumber);
  }
  scanner_.linePos = scan.endPos;
  scanner_.tokenText.assign(scan.text);
  scanner_.token = keywordFound(scan.code);
}

void Interpreter::skipRemark() {
  do {
    ++scanner_.linePos;
    while (scanner_.linePos > static_cast<int>(scanner_.line.size())) {
      if (!advanceLine()) raise(ScriptError::remarkNotClosed);
    }
  } while (scanner_.line[static_cast<std::size_t>(scanner_.linePos - 1)] != '}');
  ++scanner_.linePos;
}

void Interpreter::scanString(std::string& text) {
  if (lexical::readString(scanner_.line, scanner_.linePos, text)) {
    scanner_.token = tok::stringLiteral;
    return;
  }
  scanner_.token = tok::error;
  raise(ScriptError::stringNotTerminated);
}

void Interpreter::scanNumber(std::string& text) {
  const int start = scanner_.linePos;
  bool real = false;
  if (const auto error = lexical::readNumber(scanner_.line, scanner_.linePos, real)) {
    scanner_.token = tok::error;
    raise(*error);
  }
  const std::string_view line = scanner_.line;
  text.assign(line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(scanner_.linePos - start)));
  scanner_.token = real ? tok::realLiteral : tok::integerLiteral;
}

void Interpreter::routineTableChanged() { ++routineGeneration_; }
void Interpreter::variableTableChanged() { ++variableGeneration_; }

void Interpreter::localsChanged(int) { ++variableGeneration_; }

bool Interpreter::mayNameRoutine(std::string_view word) {
  if (!cachesOn) return true;
  if (routineFilter_.builtSize != prcTable->size() || routineFilter_.builtGeneration != routineGeneration_) {
    routineFilter_.clear();
    for (std::size_t i = 0; i < prcTable->size(); ++i) routineFilter_.add(prcTable->at(i).name.view());
    routineFilter_.builtSize = prcTable->size();
    routineFilter_.builtGeneration = routineGeneration_;
  }
  return routineFilter_.mayContain(word);
}

// The lookups in order: keywords, routines, variables of the running
// routine's level, globals. A successful lookup leaves its record in the
// table's current buffer.
int Interpreter::classifyWord(std::string_view word) {
  if (const int keyword = keywordCode(word); keyword >= 0) return keywordFound(keyword);
  return lookUpName(word);
}

int Interpreter::keywordFound(int keyword) {
  scanner_.lastFound = FoundRecord::keyword;
  return keyword;
}

// A word that is no keyword: a routine, a variable or nothing known.
int Interpreter::lookUpName(std::string_view word) {
  if (mayNameRoutine(word) && prcTable->findByName(word)) {
    scanner_.lastFound = FoundRecord::routine;
    return tok::routineName;
  }
  if (varTable->findByKey(static_cast<std::int16_t>(callDepth), word)) {
    scanner_.lastFound = FoundRecord::variable;
    return tok::localVariable;
  }
  if (varTable->findByKey(-1, word)) {
    scanner_.lastFound = FoundRecord::variable;
    return tok::globalVariable;
  }
  scanner_.lastFound = FoundRecord::none;
  return tok::unknownIdentifier;
}

void Interpreter::pushPosition() {
  SavedPosition& saved = calls_.pushPosition();
  saved.lineNumber = scanner_.lineNumber;
  saved.line = scanner_.line;
  saved.token = scanner_.token;
  saved.tokenText.assign(scanner_.tokenText);
  saved.callDepth = callDepth;
  saved.linePos = scanner_.linePos;
}

void Interpreter::popPosition() {
  SavedPosition* saved = calls_.popPosition();
  if (saved == nullptr) raise(ScriptError::unbalancedPositions);
  scanner_.lineNumber = saved->lineNumber;
  scanner_.token = saved->token;
  scanner_.tokenText.assign(saved->tokenText);
  callDepth = saved->callDepth;
  scanner_.linePos = saved->linePos;
  // The line's text as setLine would find it; beyond the script's lines
  // the text stays as it is.
  if (scanner_.lineNumber >= 1 && scanner_.lineNumber <= lineCount) scanner_.line = saved->line;
}

}  // namespace kvn
