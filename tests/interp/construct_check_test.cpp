// The load-time check of constructs reads a routine as the scanner does:
// keywords in strings and remarks are not code, the routine ends at its
// end line, and a scan error ends the check quietly.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "interp/construct_check.h"

namespace kvn {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The warnings of the routine R that spans the whole text, "line: text".
std::string warningsOf(const std::string& text) {
  const std::vector<std::string> lines = linesOf(text);
  const RoutineLines routine{"R", 1, static_cast<std::int32_t>(lines.size())};
  std::string out;
  for (const ConstructWarning& w : checkConstructs(lines, routine)) out += std::to_string(w.line) + ": " + w.text + "\n";
  return out;
}

TEST(ConstructCheck, NamesEachConstructThatDoesNotBalance) {
  const struct {
    const char* script;
    const char* warnings;
  } cases[] = {
      {"PROCEDURE R\n"
       "  WHILE a\n    REPEAT\n      FOR i := 1 TO 2\n        SWITCH n OF CASE 1: IF b THEN ELSE ENDIF ENDCASE ENDSWITCH\n"
       "      ENDFOR\n    UNTIL c\n  ENDWHILE\nENDPROC\n",
       ""},
      {"PROCEDURE R\n  while a\n  wend\n  if b then x := 1 endif\nENDPROC\n", ""},
      {"PROCEDURE R\n  IF a THEN\n  WHILE b\n  FOR i := 1 TO 2\nENDPROC\n",
       "2: IF has no ENDIF before the end of routine R\n"
       "3: WHILE has no WEND or ENDWHILE before the end of routine R\n"
       "4: FOR has no ENDFOR before the end of routine R\n"},
      {"PROCEDURE R\n  WHILE a\n    IF b THEN\n  WEND\n  ENDIF\nENDPROC\n",
       "3: IF has no ENDIF before WEND on line 4\n"
       "5: ENDIF has no IF\n"},
      {"PROCEDURE R\n  UNTIL a\n  ENDSWITCH\n  ENDWHILE\nENDPROC\n",
       "2: UNTIL has no REPEAT\n3: ENDSWITCH has no SWITCH\n4: ENDWHILE has no WHILE\n"},
      // Strings, remarks and words that only begin like keywords are not code.
      {"PROCEDURE R\n  WRITELN(\"IF\", 'WHILE''s') { FOR\n  REPEAT } ENDIFX := FORX\nENDPROC\n", ""},
      // An ENDPROC before the routine's end line is a statement of it.
      {"PROCEDURE R\n  IF a THEN ENDPROC ENDIF\nENDPROC\n", ""},
      // The routine ends at its end line: what follows it is not checked.
      {"PROCEDURE R\n  FOR i := 1 TO 2\nENDPROC WEND\n", "2: FOR has no ENDFOR before the end of routine R\n"},
      // A routine without an end line runs to the last line of the script.
      {"PROCEDURE R\n  REPEAT\n", "2: REPEAT has no UNTIL before the end of routine R\n"},
      // A number ends where the scanner ends it (3E is a number): the word
      // after it is read.
      {"PROCEDURE R\n  x := 3WEND + 3ENDIF\nENDPROC\n", "2: WEND has no WHILE\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(warningsOf(c.script), c.warnings);
  }
}

TEST(ConstructCheck, AScanErrorEndsTheCheckQuietly) {
  const char* scripts[] = {
      "PROCEDURE R\n  WHILE a\n  WRITELN(\"not closed)\nENDPROC\n",
      "PROCEDURE R\n  WHILE a\n  x := 1.2.3\nENDPROC\n",
      "PROCEDURE R\n  WHILE a\n  x := 1E5E2\nENDPROC\n",
      "PROCEDURE R\n  WHILE a\n  { a remark that swallows the end\nENDPROC\n",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    EXPECT_EQ(warningsOf(script), "");
  }
  // What was found before the error stays.
  EXPECT_EQ(warningsOf("PROCEDURE R\n  WEND\n  WHILE a\n  s := \"x\nENDPROC\n"), "2: WEND has no WHILE\n");
}

TEST(ConstructCheck, ReadsOnlyTheRoutinesOwnLines) {
  const std::vector<std::string> lines = linesOf(
      "PROCEDURE A\n  FOR i := 1 TO 2\nENDPROC\n{ between\nPROCEDURE B\n  WHILE a\n  WEND\nENDPROC\n");
  const auto first = checkConstructs(lines, {"A", 1, 3});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].line, 2);
  EXPECT_EQ(first[0].text, "FOR has no ENDFOR before the end of routine A");
  EXPECT_TRUE(checkConstructs(lines, {"B", 5, 8}).empty());
}

}  // namespace
}  // namespace kvn
