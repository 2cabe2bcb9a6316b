/*
 * Finds tokens by running a BodyReader over a single line of text, and compares words to find near
 * misses. tokenSpans turns the reader's columns into columns of the whole line, and tokenEndingAt
 * searches those spans and cuts out the text. onlyWordOneEditAway filters its candidates through
 * oneEditApart and gives up on a tie. Nothing is kept between calls.
 */
#include "interp/error_hints.h"

#include "interp/body_reader.h"

namespace kvn {
namespace {

char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameLetter(char a, char b) { return capital(a) == capital(b); }

// Whether `longer` is `shorter` with one character inserted.
bool oneInserted(std::string_view shorter, std::string_view longer) {
  // Stops at the first mismatch, taken as the inserted character; the rest must match shifted by
  // one. WRTE and WRITE stop at 2, then T and E match.
  std::size_t i = 0;
  while (i < shorter.size() && sameLetter(shorter[i], longer[i])) ++i;
  for (std::size_t j = i; j < shorter.size(); ++j) {
    if (!sameLetter(shorter[j], longer[j + 1])) return false;
  }
  return true;
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameLetter(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<TokenSpan> tokenSpans(std::string_view line, bool inRemark) {
  std::vector<TokenSpan> spans;
  int offset = 0;
  if (inRemark) {
    const std::size_t close = line.find('}');
    if (close == std::string_view::npos) return spans;
    // Columns count from 1, so adding the number of characters cut off gives the column in the
    // full line.
    offset = static_cast<int>(close) + 1;
  }
  const std::string lines[] = {std::string(line.substr(static_cast<std::size_t>(offset)))};
  BodyReader reader(lines, RoutineLines{"", 1, 1});
  BodyToken token;
  while (reader.next(token)) spans.push_back({offset + token.column, offset + token.end});
  // The token the reader failed on is listed too, so an error can be located on it.
  if (reader.failure()) spans.push_back({offset + reader.failedAt().column, offset + reader.failedAt().end});
  return spans;
}

std::optional<FoundToken> tokenEndingAt(std::string_view line, int endPos) {
  for (const bool inRemark : {false, true}) {
    for (const TokenSpan& span : tokenSpans(line, inRemark)) {
      // A start past the line's end has no text to cut out, and substr throws when its position
      // exceeds the size.
      if (span.end != endPos || span.start > static_cast<int>(line.size())) continue;
      const auto from = static_cast<std::size_t>(span.start - 1);
      const auto length = static_cast<std::size_t>(span.end - span.start);
      return FoundToken{span.start, std::string(line.substr(from, length))};
    }
  }
  return std::nullopt;
}

bool oneEditApart(std::string_view word, std::string_view other) {
  if (word.size() == other.size()) {
    std::size_t first = 0;
    while (first < word.size() && sameLetter(word[first], other[first])) ++first;
    if (first == word.size()) return false;  // the same word
    std::size_t differing = 0;
    for (std::size_t i = first; i < word.size(); ++i) differing += sameLetter(word[i], other[i]) ? 0 : 1;
    if (differing == 1) return true;
    // Two neighbours swapped, the rest alike.
    return differing == 2 && first + 1 < word.size() && sameLetter(word[first], other[first + 1]) &&
           sameLetter(word[first + 1], other[first]);
  }
  if (word.size() + 1 == other.size()) return oneInserted(word, other);
  if (other.size() + 1 == word.size()) return oneInserted(other, word);
  return false;
}

std::optional<std::string> onlyWordOneEditAway(std::string_view word, const std::vector<std::string>& candidates) {
  std::optional<std::string> found;
  for (const std::string& candidate : candidates) {
    if (!oneEditApart(word, candidate)) continue;
    // Candidates that differ only in case are one word, so a repeated name is no tie.
    if (found && !sameWord(*found, candidate)) return std::nullopt;
    found = candidate;
  }
  return found;
}

bool holdsRelation(std::string_view word) { return word.find_first_of("=<>") != std::string_view::npos; }

}  // namespace kvn
