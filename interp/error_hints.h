// What a script error's located line on standard error says beyond the
// report on the console: the token the error found, read again from the
// line it stands on, and the words that are one edit away from a word
// (the "did you mean" of a hint). Pure functions on texts, so that the
// run's error report and `kavrin --check` find the same things.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvn {

// A token as it stands in its line: the 1-based column of its first
// character and its text as written.
struct FoundToken {
  int column = 0;
  std::string text;
};

// The tokens of one line as the scanner reads them, each with where it
// starts and where the scan stands after it (1-based). A remark left open
// at the line's end ends the list; `inRemark` says the line starts inside
// a remark opened on an earlier line.
struct TokenSpan {
  int start = 0;
  int end = 0;
};
std::vector<TokenSpan> tokenSpans(std::string_view line, bool inRemark);

// The token of `line` after which the scan stands at `endPos`, when the
// line has one (tried as the line reads alone, then as starting inside a
// remark); none otherwise.
std::optional<FoundToken> tokenEndingAt(std::string_view line, int endPos);

// Whether `word` turns into `other` by one edit: one character inserted,
// removed or replaced, or two neighbours swapped. Letters are compared as
// capitals.
bool oneEditApart(std::string_view word, std::string_view other);

// Of `candidates`, the one word one edit away from `word`; none when no
// candidate or more than one different candidate is.
std::optional<std::string> onlyWordOneEditAway(std::string_view word, const std::vector<std::string>& candidates);

// Whether a word holds a relational character (= < >), which does not end
// a word: `a=b` is one name.
bool holdsRelation(std::string_view word);

}  // namespace kvn
