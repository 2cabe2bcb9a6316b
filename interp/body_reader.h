// Reads a routine's lines token by token as the scanner reads them, without
// looking names up: keywords are told from every other word, strings and
// remarks are not code. The load-time check of constructs and
// `kavrin --check` read routines through it; the run never does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "interp/construct_check.h"
#include "interp/error_messages.h"

namespace kvn {

// One token as read: its keyword code (-1 for anything else), whether it
// is a word, the word in capitals, its text as written and its place.
struct BodyToken {
  int code = -1;
  bool isWord = false;
  std::string word;
  std::string_view text;
  std::int32_t line = 0;
  int column = 0;
  int end = 0;  // the position after it
};

// The text of line N (1-based) of what is read.
using LineSource = std::function<std::string_view(std::int32_t)>;

class BodyReader {
 public:
  BodyReader(std::span<const std::string> lines, const RoutineLines& routine);
  // Reading starts at `startColumn` of the routine's first line.
  BodyReader(LineSource lines, const RoutineLines& routine, int startColumn);

  // The next token; false at the end of the routine's lines or at a scan
  // error (`failure`).
  bool next(BodyToken& token);

  // The text after the token read last on its line, blanks skipped.
  std::string_view rest() const;

  // What ended the reading early: the scanner's error for a string left
  // open on its line or a bad number, with the place of its token; none
  // for a remark that runs past the routine's lines or a clean end.
  bool failed() const { return failed_; }
  std::optional<ScriptError> failure() const { return failure_; }
  const BodyToken& failedAt() const { return failedAt_; }

 private:
  char charAt(int pos) const { return text_[static_cast<std::size_t>(pos - 1)]; }
  bool nextLine();
  bool skipRemark();
  bool fail(std::optional<ScriptError> error, int start);

  LineSource lines_;
  std::int32_t line_;
  std::int32_t lastLine_;
  std::string_view text_;
  int pos_ = 1;
  bool failed_ = false;
  std::optional<ScriptError> failure_;
  BodyToken failedAt_;
  std::string scratch_;
};

}  // namespace kvn
