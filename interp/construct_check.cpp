#include "interp/construct_check.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "interp/char_sets.h"
#include "interp/interpreter.h"
#include "interp/lexical_items.h"
#include "interp/tokens.h"
#include "interp/word_index.h"

namespace kvn {
namespace {

struct ConstructKind {
  int opener;
  int closer;
  std::string_view openerWord;
  std::string_view closerWords;  // as the warning names them
};

constexpr std::array<ConstructKind, 5> kKinds = {{
    {tok::kwIf, tok::kwEndif, "IF", "ENDIF"},
    {tok::kwWhile, tok::kwWend, "WHILE", "WEND or ENDWHILE"},
    {tok::kwFor, tok::kwEndfor, "FOR", "ENDFOR"},
    {tok::kwRepeat, tok::kwUntil, "REPEAT", "UNTIL"},
    {tok::kwSwitch, tok::kwEndswitch, "SWITCH", "ENDSWITCH"},
}};

int kindOpenedBy(int code) {
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i].opener == code) return static_cast<int>(i);
  return -1;
}

int kindClosedBy(int code) {
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i].closer == code) return static_cast<int>(i);
  return -1;
}

// Reads a routine's lines token by token as the scanner does, without
// looking names up: it tells keywords from everything else.
class BodyReader {
 public:
  BodyReader(std::span<const std::string> lines, const RoutineLines& routine)
      : lines_(lines), line_(routine.firstLine), lastLine_(routine.lastLine) {
    text_ = lines_[static_cast<std::size_t>(line_ - 1)];
  }

  // The next token: its keyword code (-1 for any other token), the word as
  // read and its line. False at the end of the routine's lines or at a
  // scan error (`failed`).
  bool next(int& code, std::string& word, std::int32_t& line) {
    Interpreter::skipBlanks(text_, pos_);
    for (;;) {
      if (pos_ > static_cast<int>(text_.size())) {
        if (!nextLine()) return false;
        Interpreter::skipBlanks(text_, pos_);
        continue;
      }
      if (charAt(pos_) != '{') break;
      if (!skipRemark()) return fail();
      Interpreter::skipBlanks(text_, pos_);
    }
    code = -1;
    line = line_;
    const char c = charAt(pos_);
    if (c == '"' || c == '\'') {
      if (!lexical::readString(text_, pos_, scratch_)) return fail();
    } else if (lexical::isDigit(c)) {
      bool real = false;
      if (lexical::readNumber(text_, pos_, real)) return fail();
    } else if (lexical::startsOperator(c)) {
      lexical::readOperator(text_, pos_);
    } else if (lexical::singleCharacterToken(c) >= 0) {
      ++pos_;
    } else {
      Interpreter::getWord(text_, pos_, true, wordStopSet(), word);
      code = keywordCode(word);
    }
    return true;
  }

  bool failed() const { return failed_; }

 private:
  char charAt(int pos) const { return text_[static_cast<std::size_t>(pos - 1)]; }

  bool nextLine() {
    if (line_ >= lastLine_) return false;
    ++line_;
    pos_ = 1;
    text_ = lines_[static_cast<std::size_t>(line_ - 1)];
    return true;
  }

  // A remark that runs past the routine's lines is a scan error here.
  bool skipRemark() {
    do {
      ++pos_;
      while (pos_ > static_cast<int>(text_.size())) {
        if (!nextLine()) return false;
      }
    } while (charAt(pos_) != '}');
    ++pos_;
    return true;
  }

  bool fail() {
    failed_ = true;
    return false;
  }

  std::span<const std::string> lines_;
  std::int32_t line_;
  std::int32_t lastLine_;
  std::string_view text_;
  int pos_ = 1;
  bool failed_ = false;
  std::string scratch_;
};

struct OpenConstruct {
  int kind;
  std::int32_t line;
};

}  // namespace

std::vector<ConstructWarning> checkConstructs(std::span<const std::string> lines, const RoutineLines& routine) {
  std::vector<ConstructWarning> warnings;
  if (routine.firstLine < 1 || routine.lastLine < routine.firstLine ||
      static_cast<std::size_t>(routine.lastLine) > lines.size())
    return warnings;
  std::vector<OpenConstruct> open;
  std::array<int, kKinds.size()> openOfKind{};  // so that a closer finds its opener in constant time
  auto warn = [&](std::int32_t line, std::string text) { warnings.push_back({line, std::move(text)}); };
  auto missingCloser = [](const OpenConstruct& c) {
    const ConstructKind& kind = kKinds[static_cast<std::size_t>(c.kind)];
    return std::string(kind.openerWord) + " has no " + std::string(kind.closerWords);
  };

  BodyReader reader(lines, routine);
  int code = -1;
  std::string word;
  std::int32_t line = 0;
  while (reader.next(code, word, line)) {
    if (code < 0) continue;
    if (code == tok::kwEndproc && line == routine.lastLine) break;
    if (const int kind = kindOpenedBy(code); kind >= 0) {
      open.push_back({kind, line});
      ++openOfKind[static_cast<std::size_t>(kind)];
      continue;
    }
    const int kind = kindClosedBy(code);
    if (kind < 0) continue;
    if (openOfKind[static_cast<std::size_t>(kind)] == 0) {
      warn(line, word + " has no " + std::string(kKinds[static_cast<std::size_t>(kind)].openerWord));
      continue;
    }
    while (open.back().kind != kind) {
      warn(open.back().line,
           missingCloser(open.back()) + " before " + word + " on line " + std::to_string(line));
      --openOfKind[static_cast<std::size_t>(open.back().kind)];
      open.pop_back();
    }
    --openOfKind[static_cast<std::size_t>(kind)];
    open.pop_back();
  }
  if (!reader.failed()) {
    for (const OpenConstruct& c : open) warn(c.line, missingCloser(c) + " before the end of routine " + routine.name);
  }
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const ConstructWarning& a, const ConstructWarning& b) { return a.line < b.line; });
  return warnings;
}

}  // namespace kvn
