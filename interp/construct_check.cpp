/*
 * Pairs the opening and closing keywords of one routine by means of a stack and collects a warning
 * for each that has no partner. checkConstructs pushes every opener with its line; a closer
 * unwinds the stack to the nearest opener of its kind, and the openers dropped on the way are
 * reported. Warnings arise in the order they are discovered, so they are sorted by line at the
 * end.
 */
#include "interp/construct_check.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "interp/body_reader.h"
#include "interp/tokens.h"

namespace kvn {
namespace {

struct ConstructKind {
  int opener;
  int closer;
  std::string_view openerWord;
  std::string_view closerWords;  // as the warning names them
};

// A row's position is the kind number that the two lookups return and that OpenConstruct and
// openOfKind use.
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
  // Each count must equal the number of entries of that kind in open, so every push and pop
  // changes both.
  std::array<int, kKinds.size()> openOfKind{};  // so that a closer finds its opener in constant time
  auto warn = [&](std::int32_t line, std::string text) { warnings.push_back({line, std::move(text)}); };
  auto missingCloser = [](const OpenConstruct& c) {
    const ConstructKind& kind = kKinds[static_cast<std::size_t>(c.kind)];
    return std::string(kind.openerWord) + " has no " + std::string(kind.closerWords);
  };

  BodyReader reader(lines, routine);
  BodyToken token;
  while (reader.next(token)) {
    const int code = token.code;
    const std::string& word = token.word;
    const std::int32_t line = token.line;
    if (code < 0) continue;
    if (code == tok::kwEndproc && line == routine.lastLine) break;
    if (const int kind = kindOpenedBy(code); kind >= 0) {
      open.push_back({kind, line});
      ++openOfKind[static_cast<std::size_t>(kind)];
      continue;
    }
    const int kind = kindClosedBy(code);
    if (kind < 0) continue;
    // A closer without an opener leaves the stack alone, so the constructs around it can still
    // find their own closers.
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
  // After a scan error the closers may lie in the unread rest, so open constructs are not
  // reported.
  if (!reader.failed()) {
    for (const OpenConstruct& c : open) warn(c.line, missingCloser(c) + " before the end of routine " + routine.name);
  }
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const ConstructWarning& a, const ConstructWarning& b) { return a.line < b.line; });
  return warnings;
}

}  // namespace kvn
