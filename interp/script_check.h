// `kavrin --check`: reads every routine of a loaded script, branches that
// would not run included, without running anything, and reports on
// standard error what a run would stop at with a script error (every
// statement and expression read by the run's grammar,
// interp/statement_check.h) and what looks wrong: a name declared nowhere (not a parameter or a declaration
// of its routine, not a global declared anywhere, not a routine or a
// built-in) and a keyword used as a name. Each finding is one line in the
// form of a script error's located line, a note after it where a hint is
// certain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvn {

class Interpreter;

struct CheckFinding {
  std::int32_t line = 0;
  int column = 0;
  bool error = false;  // a run would stop here with a script error
  std::string text;    // "script error 16: EndVar Token Expected. (found step)", "warning: ..."
  std::string note;
};

// The findings of a script loaded for checking (Interpreter::checkOnly),
// in line order.
std::vector<CheckFinding> checkScript(Interpreter& interpreter);

// Writes the findings on standard error; the exit code of the check: 0
// for none, 1 for warnings only (the load's construct warnings count),
// 100 when a run would meet a script error.
int reportFindings(const Interpreter& interpreter, const std::vector<CheckFinding>& findings);

}  // namespace kvn
