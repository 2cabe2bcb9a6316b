// The hints of a script error's located line: the token found, read again
// from its line, and the one word one edit away.
#include "interp/error_hints.h"

#include <gtest/gtest.h>

namespace kvn {
namespace {

TEST(ErrorHints, FindsTheTokenAfterWhichTheScanStands) {
  struct Row {
    std::string_view line;
    int endPos;
    int column;
    std::string_view text;
  };
  // Positions count from 1, and endPos is the column just after the token: WRITLN fills columns 3
  // to 8, so the scan stands at 9. A string without its closing quote runs to the end of the line.
  const Row rows[] = {
      {"  WRITLN(\"x\");", 9, 3, "WRITLN"},
      {"  WRITLN(\"x\");", 13, 10, "\"x\""},
      {"  IF a=b THEN", 9, 6, "a=b"},
      {"  x := 1.2.3", 11, 8, "1.2"},
      {"  x := 'it''s' + y", 15, 8, "'it''s'"},
      {"{ a := } b := 1", 14, 12, ":="},
      {"  WRITELN(\"abc);", 17, 11, "\"abc);"},
      // The line starts inside a remark opened on a line before.
      {"  over lines } x := 1;", 17, 16, "x"},
  };
  for (const Row& row : rows) {
    const auto found = tokenEndingAt(row.line, row.endPos);
    ASSERT_TRUE(found.has_value()) << row.line;
    EXPECT_EQ(found->column, row.column) << row.line;
    EXPECT_EQ(found->text, row.text) << row.line;
  }
  // Column 7 lies inside WRITLN, where no token ends. The remark below gives no token either.
  EXPECT_FALSE(tokenEndingAt("  WRITLN(x)", 7).has_value());
  EXPECT_FALSE(tokenEndingAt("  { open remark", 16).has_value());
}

TEST(ErrorHints, WordsOneEditApart) {
  struct Row {
    std::string_view word;
    std::string_view other;
    bool apart;
  };
  // An edit is one letter added, dropped or replaced, or two neighbours swapped. WTIRELN swaps
  // letters that are not neighbours, and case counts, so writeln is several edits away. Equal
  // words are not in this table.
  const Row rows[] = {
      {"WRITLN", "WRITELN", true},  {"writeln", "WRITELN", false}, {"WRTIELN", "WRITELN", true},
      {"WRITELNN", "WRITELN", true}, {"WRUTELN", "WRITELN", true},  {"WTIRELN", "WRITELN", false},
      {"WRTELN", "WRITE", false},    {"COUNT", "CONT", true},       {"AB", "BA", true},
      {"", "A", true},               {"ABC", "ABCDE", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(oneEditApart(row.word, row.other), row.apart) << row.word << " " << row.other;
    // The opposite order has to agree, since an added letter seen from the other side is a dropped
    // one.
    EXPECT_EQ(oneEditApart(row.other, row.word), row.apart) << row.other << " " << row.word;
  }
}

TEST(ErrorHints, GuessesOnlyOneWord) {
  // WRITELN is listed twice but is still one word. Two different candidates give no guess, and an
  // exact match is not an edit away.
  EXPECT_EQ(onlyWordOneEditAway("WRITLN", {"WRITE", "WRITELN", "READLN", "WRITELN"}), "WRITELN");
  EXPECT_FALSE(onlyWordOneEditAway("ABCF", {"ABCD", "ABCE"}).has_value());
  EXPECT_FALSE(onlyWordOneEditAway("TOTAL", {"TOTAL", "COUNT"}).has_value());
}

}  // namespace
}  // namespace kvn
