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
  if (number >= 1 && number <= lineCount) currentLine = lineText(number);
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

// Scans one token from the scan position into `token` and, for literals
// and words, `text`: replayed when the same position was scanned before.
void Interpreter::scanToken(std::string& text) {
  lastFound_ = FoundRecord::none;
  scannedNumber_ = LiteralNumber{};
  if (cachesOn) {
    if (const ScannedToken* scan = tokenCache_.find(lineNumber, linePos)) {
      replayScan(*scan, text);
      return;
    }
  }
  const std::int32_t startLine = lineNumber;
  const int startPos = linePos;
  const bool word = scanText(text);
  if (cachesOn && token != tok::end && token != tok::error) rememberScan(startLine, startPos, word, text);
}

void Interpreter::rememberScan(std::int32_t startLine, int startPos, bool word, const std::string& text) {
  ScannedToken scan;
  scan.isWord = word;
  scan.code = word && lastFound_ != FoundRecord::keyword ? tok::unknownIdentifier : token;
  scan.endLine = lineNumber;
  scan.endPos = linePos;
  if (word || token == tok::stringLiteral || token == tok::realLiteral || token == tok::integerLiteral) {
    scan.text = text;
  }
  if (token == tok::realLiteral || token == tok::integerLiteral) {
    std::size_t badPosition = 0;
    scan.hasNumber = parseNumberText(text, false, scan.number, badPosition);
    scannedNumber_ = LiteralNumber{scan.hasNumber, scan.number};
  }
  tokenCache_.remember(startLine, startPos, std::move(scan));
}

// Does what the scan that produced `scan` did: the same end position, text
// and token; a word that is no keyword is looked up again.
void Interpreter::replayScan(const ScannedToken& scan, std::string& text) {
  if (scan.endLine != lineNumber) {
    lineNumber = scan.endLine;
    setLine(lineNumber);
  }
  linePos = scan.endPos;
  if (scan.isWord) {
    text.assign(scan.text);
    token = scan.code == tok::unknownIdentifier ? lookUpName(text) : keywordFound(scan.code, text);
    return;
  }
  token = scan.code;
  if (token == tok::stringLiteral) {
    text.assign(scan.text);
  } else if (token == tok::realLiteral || token == tok::integerLiteral) {
    text.assign(scan.text);
    scannedNumber_ = LiteralNumber{scan.hasNumber, scan.number};
  }
}

// Scans the text at the scan position; true when the token is a word.
bool Interpreter::scanText(std::string& text) {
  skipBlanks(currentLine, linePos);
  for (;;) {
    if (linePos > static_cast<int>(currentLine.size())) {
      if (!advanceLine()) {
        token = tok::end;
        return false;
      }
      skipBlanks(currentLine, linePos);
      continue;
    }
    if (currentLine[static_cast<std::size_t>(linePos - 1)] != '{') break;
    skipRemark();
    if (errorFlag) {
      token = tok::error;
      return false;
    }
    skipBlanks(currentLine, linePos);
  }
  const char c = currentLine[static_cast<std::size_t>(linePos - 1)];
  if (c == '"' || c == '\'') {
    scanString(text);
  } else if (lexical::isDigit(c)) {
    scanNumber(text);
  } else if (lexical::startsOperator(c)) {
    token = lexical::readOperator(currentLine, linePos);
  } else if (const int single = lexical::singleCharacterToken(c); single >= 0) {
    token = single;
    ++linePos;
  } else {
    getWord(currentLine, linePos, true, kWordStop.members.data(), text);
    token = classifyWord(text);
    return true;
  }
  return false;
}

bool Interpreter::peekCacheMatches() const {
  return cachesOn && peek_.valid && peek_.startLine == lineNumber && peek_.startPos == linePos &&
         peek_.callDepth == callDepth && peek_.variableGeneration == variableGeneration_ &&
         peek_.routineGeneration == routineGeneration_;
}

// Leaves the record the peeked word's lookup found in its table's current
// buffer, as the lookup itself did.
void Interpreter::restorePeekedRecord() {
  switch (peek_.found) {
    case FoundRecord::keyword: cmdTable->current() = peek_.keyword; break;
    case FoundRecord::routine: prcTable->current() = peek_.routine; break;
    case FoundRecord::variable: varTable->current() = peek_.variable; break;
    case FoundRecord::none: break;
  }
}

void Interpreter::nextToken() {
  if (errorFlag) {
    token = tok::error;
    return;
  }
  if (peekCacheMatches()) {
    peek_.valid = false;
    restorePeekedRecord();
    token = peek_.token;
    if (peek_.hasText) tokenText.assign(peekText_);
    literal_ = peek_.number;
    lineNumber = peek_.endLine;
    linePos = peek_.endPos;
    currentLine = peek_.endText;
    return;
  }
  peek_.valid = false;
  scanToken(tokenText);
  literal_ = scannedNumber_;
}

// The next token's code without consuming it. The peeked token is kept, so
// that peeking again or reading it costs no second scan.
int Interpreter::peekToken() {
  if (errorFlag) return tok::error;
  if (cachesOn) {
    // A remembered scan of anything but a name is peeked at no cost: its
    // scan leaves nothing behind but what reading it sets again.
    if (const ScannedToken* scan = tokenCache_.find(lineNumber, linePos)) {
      if (!scan->isWord) return scan->code;
      if (scan->code != tok::unknownIdentifier) return keywordFound(scan->code, scan->text);
    }
  }
  if (peekCacheMatches()) {
    restorePeekedRecord();
    return peek_.token;
  }
  const std::int32_t savedLine = lineNumber;
  const int savedPos = linePos;
  const int savedToken = token;
  const std::string_view savedText = currentLine;
  peek_.valid = false;
  peekText_.clear();
  scanToken(peekText_);
  peek_.startLine = savedLine;
  peek_.startPos = savedPos;
  peek_.callDepth = callDepth;
  peek_.variableGeneration = variableGeneration_;
  peek_.routineGeneration = routineGeneration_;
  peek_.token = token;
  peek_.hasText = token == tok::stringLiteral || token == tok::realLiteral || token == tok::integerLiteral ||
                  lastFound_ != FoundRecord::none || token == tok::unknownIdentifier;
  peek_.endLine = lineNumber;
  peek_.endPos = linePos;
  peek_.endText = currentLine;
  peek_.number = scannedNumber_;
  peek_.found = lastFound_;
  switch (lastFound_) {
    case FoundRecord::keyword: peek_.keyword = cmdTable->current(); break;
    case FoundRecord::routine: peek_.routine = prcTable->current(); break;
    case FoundRecord::variable: peek_.variable = varTable->current(); break;
    case FoundRecord::none: break;
  }
  peek_.valid = token != tok::error;
  const int peeked = token;
  lineNumber = savedLine;
  linePos = savedPos;
  token = savedToken;
  currentLine = savedText;
  return peeked;
}

// Whether the next token is a semicolon. A word remembered at the scan
// position is none; peeking it would only look it up.
bool Interpreter::semicolonFollows() {
  if (cachesOn && !errorFlag) {
    const ScannedToken* scan = tokenCache_.find(lineNumber, linePos);
    if (scan != nullptr && scan->isWord) return false;
  }
  return peekToken() == tok::semicolon;
}

void Interpreter::skipRemark() {
  do {
    ++linePos;
    while (linePos > static_cast<int>(currentLine.size())) {
      if (!advanceLine()) raise(ScriptError::remarkNotClosed);
    }
  } while (currentLine[static_cast<std::size_t>(linePos - 1)] != '}');
  ++linePos;
}

void Interpreter::scanString(std::string& text) {
  if (lexical::readString(currentLine, linePos, text)) {
    token = tok::stringLiteral;
    return;
  }
  token = tok::error;
  raise(ScriptError::stringNotTerminated);
}

void Interpreter::scanNumber(std::string& text) {
  const int start = linePos;
  bool real = false;
  if (const auto error = lexical::readNumber(currentLine, linePos, real)) {
    token = tok::error;
    raise(*error);
  }
  text.assign(currentLine.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(linePos - start)));
  token = real ? tok::realLiteral : tok::integerLiteral;
}

void Interpreter::routineTableChanged() { ++routineGeneration_; }
void Interpreter::variableTableChanged() {
  ++variableGeneration_;
  scopeGenerations_.globalsChanged();
}

void Interpreter::localsChanged(int level) {
  ++variableGeneration_;
  scopeGenerations_.levelChanged(level);
}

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
  if (const int keyword = keywordCode(word); keyword >= 0) return keywordFound(keyword, word);
  return lookUpName(word);
}

int Interpreter::keywordFound(int keyword, std::string_view word) {
  CmdRecord& record = cmdTable->current();
  record.tag = -1;
  record.name.assign(word);
  record.code = static_cast<std::int16_t>(keyword);
  lastFound_ = FoundRecord::keyword;
  return keyword;
}

// A word that is no keyword: a routine, a variable or nothing known.
int Interpreter::lookUpName(std::string_view word) {
  if (mayNameRoutine(word) && prcTable->findByName(word)) {
    lastFound_ = FoundRecord::routine;
    return tok::routineName;
  }
  if (varTable->findByKey(static_cast<std::int16_t>(callDepth), word)) {
    lastFound_ = FoundRecord::variable;
    return tok::localVariable;
  }
  if (varTable->findByKey(-1, word)) {
    lastFound_ = FoundRecord::variable;
    return tok::globalVariable;
  }
  lastFound_ = FoundRecord::none;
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
  if (positionDepth == 0) raise(ScriptError::unbalancedPositions);
  SavedPosition& saved = positionStack[--positionDepth];
  lineNumber = saved.lineNumber;
  token = saved.token;
  tokenText.swap(saved.tokenText);
  callDepth = saved.callDepth;
  linePos = saved.linePos;
  setLine(lineNumber);
}


}  // namespace kvn
