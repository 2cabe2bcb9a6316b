/*
 * Splits a range of lines into tokens, one for each successful call of next(). It first passes
 * blanks, line ends and remarks, then picks the kind of token from its first character. Lines come
 * one at a time from the line source, and line_, text_ and pos_ change together in nextLine(). A
 * scan error goes through fail(), which records the place.
 */
#include "interp/body_reader.h"

#include "interp/char_sets.h"
#include "interp/interpreter.h"
#include "interp/lexical_items.h"
#include "interp/word_index.h"

namespace kvn {

// The lambda keeps a span, not the strings, so the caller's lines must outlive the reader and the
// text of its tokens.
BodyReader::BodyReader(std::span<const std::string> lines, const RoutineLines& routine)
    : BodyReader([lines](std::int32_t n) { return std::string_view(lines[static_cast<std::size_t>(n - 1)]); },
                 routine, 1) {}

BodyReader::BodyReader(LineSource lines, const RoutineLines& routine, int startColumn)
    : lines_(std::move(lines)), line_(routine.firstLine), lastLine_(routine.lastLine), pos_(startColumn) {
  text_ = lines_(line_);
}

bool BodyReader::next(BodyToken& token) {
  Interpreter::skipBlanks(text_, pos_);
  for (;;) {
    if (pos_ > static_cast<int>(text_.size())) {
      if (!nextLine()) return false;
      Interpreter::skipBlanks(text_, pos_);
      continue;
    }
    if (charAt(pos_) != '{') break;
    if (!skipRemark()) return fail(std::nullopt, pos_);
    Interpreter::skipBlanks(text_, pos_);
  }
  token.code = -1;
  token.isWord = false;
  token.word.clear();
  token.line = line_;
  token.column = pos_;
  const char c = charAt(pos_);
  if (c == '"' || c == '\'') {
    if (!lexical::readString(text_, pos_, scratch_)) return fail(ScriptError::stringNotTerminated, token.column);
  } else if (lexical::isDigit(c)) {
    bool real = false;
    if (const auto error = lexical::readNumber(text_, pos_, real)) return fail(error, token.column);
  } else if (lexical::startsOperator(c)) {
    lexical::readOperator(text_, pos_);
  } else if (lexical::singleCharacterToken(c) >= 0) {
    ++pos_;
  } else {
    Interpreter::getWord(text_, pos_, true, wordStopSet(), token.word);
    token.isWord = true;
    token.code = keywordCode(token.word);
  }
  token.end = pos_;
  // Columns count from 1 and end is exclusive: a number 12 in columns 8 and 9 has column 8 and end
  // 10, giving substr(7, 2).
  token.text = text_.substr(static_cast<std::size_t>(token.column - 1), static_cast<std::size_t>(pos_ - token.column));
  return true;
}

std::string_view BodyReader::rest() const {
  // Works on a copy, so the reading position stays put.
  int pos = pos_;
  Interpreter::skipBlanks(text_, pos);
  return pos > static_cast<int>(text_.size()) ? std::string_view() : text_.substr(static_cast<std::size_t>(pos - 1));
}

bool BodyReader::nextLine() {
  if (line_ >= lastLine_) return false;
  ++line_;
  pos_ = 1;
  text_ = lines_(line_);
  return true;
}

// A remark that runs past the routine's lines is a scan error here.
bool BodyReader::skipRemark() {
  do {
    ++pos_;
    // Loops because empty lines inside a remark hold no character for charAt to read.
    while (pos_ > static_cast<int>(text_.size())) {
      if (!nextLine()) return false;
    }
  } while (charAt(pos_) != '}');
  ++pos_;
  return true;
}

bool BodyReader::fail(std::optional<ScriptError> error, int start) {
  failed_ = true;
  failure_ = error;
  failedAt_.line = line_;
  failedAt_.column = start;
  failedAt_.end = pos_;
  // substr throws when its start lies beyond the text, so start is held to one past the last
  // character.
  const auto from = static_cast<std::size_t>(std::min(start, static_cast<int>(text_.size()) + 1) - 1);
  failedAt_.text = text_.substr(from, static_cast<std::size_t>(std::max(pos_ - start, 0)));
  return false;
}

}  // namespace kvn
