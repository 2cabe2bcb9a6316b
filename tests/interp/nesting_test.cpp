// Nesting and the C++ stack: constructs nested deeper than the stack can
// follow end with run-time error 202, and loops grow no stack at all.
#include <gtest/gtest.h>

#include <string>

#include "interp/large_stack.h"
#include "script_fixture.h"

namespace kvn {
namespace {

using testing::loadText;
using testing::RecordingInterpreter;

constexpr std::size_t kSmallStack = std::size_t{2} << 20;

std::string deepParentheses(int depth) {
  std::string text = "PROCEDURE MAIN\n  LOCAL x : REAL ENDVAR\n  x :=\n";
  for (int i = 0; i < depth / 200; ++i) text += std::string(200, '(') + "\n";
  text += "1\n";
  for (int i = 0; i < depth / 200; ++i) text += std::string(200, ')') + "\n";
  return text + "ENDPROC\n";
}

std::string deepBranches() {
  std::string script = "PROCEDURE MAIN\n";
  std::string line;
  for (int i = 0; i < 19; ++i) line += "IF TRUE THEN ";
  for (int i = 0; i < 8000; ++i) script += line + "\n";
  return script + "ENDPROC\n";
}

TEST(NestingDeathTest, ConstructsDeeperThanTheStackAreRuntimeError202) {
  const struct {
    const char* what;
    std::string script;
  } cases[] = {
      {"parentheses", deepParentheses(200000)},
      {"branches", deepBranches()},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(runOnLargeStack(
                    [&] {
                      RecordingInterpreter interp;
                      loadText(interp, c.script);
                      interp.run("MAIN");
                    },
                    kSmallStack),
                ::testing::ExitedWithCode(202), "")
        << c.what;
  }
}

// Under a mechanism where CONTINUE keeps running inside the IF branch that
// took it, every pass would open one more nested block; here the passes
// run in a stack of a few hundred kilobytes.
TEST(Nesting, LoopsTakingContinueInsideBranchesGrowNoStack) {
  const std::string script =
      "GLOBAL n : LONGINT; i : LONGINT; j : LONGINT ENDVAR\n"
      "PROCEDURE MAIN\n"
      "  WHILE i < 20000\n"
      "    i := i + 1\n"
      "    IF i % 2 = 0 THEN\n"
      "      SWITCH 1 CASE 1: CONTINUE ENDCASE ENDSWITCH\n"
      "    ENDIF\n"
      "    n := n + 1\n"
      "  WEND\n"
      "  FOR j := 1 TO 20000\n"
      "    IF TRUE THEN IF TRUE THEN CONTINUE ENDIF ENDIF\n"
      "  ENDFOR\n"
      "  REPEAT\n"
      "    IF j > 0 THEN j := j - 1 CONTINUE ENDIF\n"
      "  UNTIL j <= 0\n"
      "ENDPROC\n";
  bool finished = false;
  runOnLargeStack(
      [&] {
        RecordingInterpreter inner;
        loadText(inner, script);
        inner.run("MAIN");
        ASSERT_TRUE(inner.varTable->findByKey(-1, "N"));
        EXPECT_EQ(inner.varTable->current().value.longint(), 10000);
        EXPECT_EQ(inner.loops().depth(), 0);
        EXPECT_FALSE(inner.errorFlag) << inner.reported.message;
        finished = true;
      },
      kSmallStack);
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace kvn
