// Script routine arguments: an error in any argument stops the call before
// a parameter is bound, reported at that argument, and the storage of the
// arguments evaluated before it is released (the sanitizer build checks).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"

namespace kvn {
namespace {

using testing::loadText;
using testing::RecordingInterpreter;

const char* const kRoutines =
    "PROCEDURE P(ps : STRING, pp : PCHAR, VAR pn : INTEGER, pc : CHAR)\n"
    "  WRITELN(\"body runs\")\n"
    "ENDPROC\n"
    "FUNCTION Fail(fs : STRING) : STRING\n"
    "  RETURN fs + 1\n"
    "ENDFUNC\n";

struct StoppedCall {
  const char* call;
  const char* message;
  int line;
  int offset;
};

TEST(ScriptArguments, AnErrorInALaterArgumentBindsNoParameter) {
  const std::vector<StoppedCall> rows = {
      {"P(\"s\", \"p\", 5, \"c\")", "Variable Expected.", 9, 16},
      {"P(\"s\", \"p\", n, \"cc\")", "Expression Type Mismatch, Char expected.", 9, 22},
      {"P(\"s\", \"p\", r, \"c\")", "Variable Type Mismatch, Numeric expected.", 9, 16},
      {"P(\"s\", \"p\", n, \"c\", 1)", ") Expected.", 9, 24},
      {"P(\"s\", Fail(\"f\"), n, \"c\")", "Expression Type Mismatch, String expected.", 5, 16},
  };
  for (const StoppedCall& row : rows) {
    RecordingInterpreter interp;
    loadText(interp, std::string(kRoutines) +
                         "PROCEDURE MAIN\n"
                         "  LOCAL n : INTEGER; r : REAL ENDVAR\n" +
                         "  " + row.call + "\nENDPROC\n");
    EXPECT_THROW(interp.run("MAIN"), ScriptAbort) << row.call;
    EXPECT_EQ(interp.reported.message, row.message) << row.call;
    EXPECT_EQ(interp.reported.line, row.line) << row.call;
    EXPECT_EQ(interp.reported.offset, row.offset) << row.call;
    for (const char* name : {"PS", "PP", "PN", "PC"}) {
      EXPECT_FALSE(interp.varTable->findByKey(1, name)) << row.call << " bound " << name;
    }
  }
}

}  // namespace
}  // namespace kvn
