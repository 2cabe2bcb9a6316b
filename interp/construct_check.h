// The load-time check of a routine's constructs: every IF with its ENDIF,
// WHILE with WEND or ENDWHILE, FOR with ENDFOR, REPEAT with UNTIL, SWITCH
// with ENDSWITCH, and no closing keyword without its opener. The body is
// read token by token as the scanner reads it (strings and remarks are
// not code). The run never depends on the check: it only finds what to
// warn the user about.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvn {

// The lines of one routine: from its header line to its end line, or to
// the last line of the script when it has none (1-based, inclusive).
struct RoutineLines {
  std::string name;
  std::int32_t firstLine = 0;
  std::int32_t lastLine = 0;
};

struct ConstructWarning {
  std::int32_t line = 0;  // the line of the keyword at fault
  std::string text;       // for example "FOR has no ENDFOR before the end of routine MAIN"
};

// The warnings of one routine, in line order. A scan error (an unclosed
// string, a bad number, a remark that runs past the routine's end) ends
// the check quietly with what was found before it.
std::vector<ConstructWarning> checkConstructs(std::span<const std::string> lines, const RoutineLines& routine);

}  // namespace kvn
