// Loading a second script into the same interpreter: nothing worked out
// for the first one (tokens, names, routines) may leak into the second.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "script_fixture.h"

namespace kvn {
namespace {

using testing::loadText;
using testing::RecordingInterpreter;

std::int32_t globalResult(RecordingInterpreter& interp) {
  EXPECT_TRUE(interp.varTable->findByKey(-1, "RESULT"));
  return interp.varTable->current().value.longint();
}

// Each script runs its loop often enough for its routines to be compiled;
// the second defines the same routine on other lines, with another
// body, and puts other words where the first had its names.
TEST(Reload, ARoutineRedefinedBetweenLoadsRunsItsNewBody) {
  const std::string first =
      "GLOBAL result : LONGINT ENDVAR\n"
      "FUNCTION Part(n : LONGINT) : LONGINT\n"
      "  RETURN n\n"
      "ENDFUNC\n"
      "PROCEDURE MAIN\n"
      "  VAR i : LONGINT ENDVAR\n"
      "  FOR i := 1 TO 20\n"
      "    result := result + Part(i)\n"
      "  ENDFOR\n"
      "ENDPROC\n";
  const std::string second =
      "GLOBAL result : LONGINT ENDVAR\n"
      "PROCEDURE MAIN\n"
      "  VAR i : LONGINT ENDVAR\n"
      "  FOR i := 1 TO 20\n"
      "    result := result + Part(i)\n"
      "  ENDFOR\n"
      "ENDPROC\n"
      "FUNCTION Part(k : LONGINT) : LONGINT\n"
      "  VAR i : LONGINT ENDVAR\n"
      "  i := k * 100\n"
      "  RETURN i\n"
      "ENDFUNC\n";
  RecordingInterpreter interp;
  loadText(interp, first);
  interp.run("MAIN");
  EXPECT_FALSE(interp.errorFlag) << interp.reported.message;
  EXPECT_EQ(globalResult(interp), 210);

  loadText(interp, second);
  interp.run("MAIN");
  EXPECT_FALSE(interp.errorFlag) << interp.reported.message;
  EXPECT_EQ(globalResult(interp), 21000);

  // And back: the first script again, its routine on its old lines.
  loadText(interp, first);
  interp.run("MAIN");
  EXPECT_FALSE(interp.errorFlag) << interp.reported.message;
  EXPECT_EQ(globalResult(interp), 210);
}

// The built-in length, then a script function of that name at the same
// place: a compiled call of a pure built-in is the built-in only while no
// routine of the script takes its name.
TEST(Reload, ABuiltInTakenByAScriptFunctionIsNoLongerCompiledAsTheBuiltIn) {
  const std::string builtin =
      "GLOBAL result : LONGINT ENDVAR\n"
      "PROCEDURE MAIN\n"
      "  VAR i : LONGINT ENDVAR\n"
      "  FOR i := 1 TO 20\n"
      "    result := result + length(\"abc\" + copy(\"xyz\", i, 2))\n"
      "  ENDFOR\n"
      "ENDPROC\n";
  const std::string own = builtin +
      "FUNCTION Length(s : STRING) : LONGINT\n"
      "  RETURN 100\n"
      "ENDFUNC\n";
  RecordingInterpreter interp;
  loadText(interp, builtin);
  interp.run("MAIN");
  EXPECT_FALSE(interp.errorFlag) << interp.reported.message;
  EXPECT_EQ(globalResult(interp), 5 + 5 + 4 + 3 * 17);

  loadText(interp, own);
  interp.run("MAIN");
  EXPECT_FALSE(interp.errorFlag) << interp.reported.message;
  EXPECT_EQ(globalResult(interp), 2000);
}

// A script error deep in a recursion leaves every call's frame and
// variables behind; the next run of the same script works as the first.
// In the second script the calls of Down that run when the error comes
// run from the function's compiled program.
TEST(Reload, ARunCutShortDeepInARecursionLeavesNothingToTheNextRun) {
  struct Case {
    const char* function;
    int errorLine;
  };
  const Case cases[] = {
      {"FUNCTION Down(n : LONGINT, k : LONGINT) : LONGINT\n"
       "  IF n = limit THEN RETURN unknown ENDIF\n"
       "  IF n < 1 THEN RETURN k ENDIF\n"
       "  RETURN Down(n - 1, k + n)\n"
       "ENDFUNC\n",
       3},
      {"FUNCTION Check(n : LONGINT) : LONGINT\n"
       "  IF n = limit THEN RETURN unknown ENDIF\n"
       "  RETURN 0\n"
       "ENDFUNC\n"
       "FUNCTION Down(n : LONGINT, k : LONGINT) : LONGINT\n"
       "  IF n < 1 THEN RETURN k ENDIF\n"
       "  RETURN Check(n) + Down(n - 1, k + n)\n"
       "ENDFUNC\n",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    const std::string script = std::string("GLOBAL result : LONGINT; limit : LONGINT = 5; i : LONGINT ENDVAR\n") +
                               c.function +
                               "PROCEDURE MAIN\n"
                               "  FOR i := 1 TO 4\n"
                               "    result := result + Down(i, 0)\n"
                               "  ENDFOR\n"
                               "  result := result + Down(20, 0)\n"
                               "ENDPROC\n";
    RecordingInterpreter interp;
    loadText(interp, script);
    EXPECT_THROW(interp.run("MAIN"), ScriptAbort);
    EXPECT_EQ(interp.reported.line, c.errorLine);
    EXPECT_EQ(globalResult(interp), 1 + 3 + 6 + 10);

    ASSERT_TRUE(interp.varTable->findByKey(-1, "LIMIT"));
    interp.varTable->current().value.longint() = -1;
    interp.run("MAIN");
    EXPECT_FALSE(interp.errorFlag) << interp.reported.message;
    EXPECT_EQ(globalResult(interp), 2 * 20 + 210);
  }
}

}  // namespace
}  // namespace kvn
