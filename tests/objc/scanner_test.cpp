/*
 * Checks how qel source text is cut into lines, commands and words. getCommand reads the next line
 * and classes its first word; nextCommandWord then hands out the rest of the command, going on to
 * another line after a trailing "+", and an empty word ends the command. lookAhead shows the next
 * word without taking it. The fields inpLine, inpOffset and linesRead carry the state between
 * these calls, and the error report is built from them.
 */
#include "objc/scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "objc/qel_stop.h"
#include "objc/scanner_words.h"

namespace kvn::qel {
namespace {

TEST(ScannerWords, ReadWordSplitsOnBlanksAndHandsBackATrailingPlus) {
  struct Case {
    const char* line;
    int start;
    bool mu;
    const char* word;
    int after;
  };
  // Positions count from 1. In the first case the blanks at 1 and 2 are skipped, abc fills 3 to 5
  // and the position ends at 6, on the tab, from where the second case goes on.
  const Case cases[] = {
      {"  abc\tdef", 1, false, "abc", 6},
      {"  abc\tdef", 6, true, "DEF", 10},
      {"12.5+", 1, false, "12.5", 5},  // the "+" stays for the next word
      {"12.5+", 5, false, "+", 6},
      {"+", 1, false, "+", 2},
      {"a1_-x;Z", 1, true, "A1_-X;Z", 8},  // only a..z change
      {"word   ", 5, false, "", 8},         // end of line: the empty word
      {"", 1, false, "", 1},
  };
  for (const Case& c : cases) {
    int o = c.start;
    EXPECT_EQ(readWord(c.line, o, c.mu), c.word) << c.line << " at " << c.start;
    EXPECT_EQ(o, c.after) << c.line << " at " << c.start;
  }
  // Only spaces are cut from the end: the tab stops the cut, so the space before it stays too.
  EXPECT_EQ(cutEdge("ab \t  "), "ab \t");
  EXPECT_EQ(makeUpper("end-Object\xe4"), "END-OBJECT\xe4");
}

TEST(SourceScanner, ClassifiesCommandLines) {
  SourceScanner s(
      "SIMPLEOBJECT cube \t \n"
      "simpleobject\n"
      "  ComplexObject x\n"
      "MODULE\n"
      "procedure p\n"
      "\n"
      "   *comment\n"
      ";comment\n"
      "point 1\n"
      "SIMPLEOBJECT+\n");
  // Blank and comment lines are commands of their own with code ctNone, and cmdText still holds
  // their first word in upper case. Asking again after the end of the source gives ctEOF again.
  const std::pair<commandType, const char*> expected[] = {
      {ctSimpleObject, "SIMPLEOBJECT"}, {ctSimpleObject, "SIMPLEOBJECT"},
      {ctComplexObject, "COMPLEXOBJECT"}, {ctModule, "MODULE"},
      {ctProcedure, "PROCEDURE"},       {ctNone, ""},
      {ctNone, "*COMMENT"},             {ctNone, ";COMMENT"},
      {ctError, "POINT"},               {ctSimpleObject, "SIMPLEOBJECT"},
      {ctEOF, "EOF"},                   {ctEOF, "EOF"},
  };
  for (const auto& [code, text] : expected) {
    EXPECT_EQ(s.getCommand(), code) << text;
    EXPECT_EQ(s.cmdText, text);
  }
  // The two ctEOF answers add nothing to the ten lines.
  EXPECT_EQ(s.linesRead, 10);
  // The numeric values of the codes are fixed here, so reordering the enumeration stops the build.
  static_assert(ctProcedure == 0 && ctEOF == 1 && ctError == 2 && ctComplexObject == 3 &&
                ctNone == 4 && ctSimpleObject == 5 && ctModule == 6);
}

TEST(SourceScanner, LinesEndAtLfOrCrLfAndAreCutTo255) {
  const std::string longLine = "PROCEDURE " + std::string(300, 'x');
  // Only the one CR directly before the LF belongs to the line end, so of the two after b one
  // stays in the line. The long line has 10 + 300 characters and loses the last 55.
  SourceScanner s("PROCEDURE a\r\nPROCEDURE b\r\r\n" + longLine + "\nPROCEDURE c\r");
  s.getCommand();
  EXPECT_EQ(s.inpLine, "PROCEDURE a");
  s.getCommand();
  EXPECT_EQ(s.inpLine, "PROCEDURE b\r");
  s.getCommand();
  EXPECT_EQ(s.inpLine, longLine.substr(0, 255));
  s.getCommand();
  EXPECT_EQ(s.inpLine, "PROCEDURE c\r");  // no LF after it: the CR is kept
  EXPECT_EQ(s.getCommand(), ctEOF);
}

// A file is read in pieces: a CR LF split between two pieces is one line
// end, and a line cut across pieces keeps its first 255 characters.
TEST(SourceScanner, FileLinesAreCutAcrossReadPieces) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "kvn-qel-pieces.3dd";
  // Counting from 0, the LF after the 65523 characters is byte 65523, PROCEDURE a fills 65524 to
  // 65534, and its CR is the last byte of the first 64 KiB, with the LF in the next.
  const std::string first = "* " + std::string(65521, 'a');  // then LF, and the CR below is byte 65535
  const std::string third = "* " + std::string(200000, 'b');
  {
    std::ofstream out(path, std::ios::binary);
    out << first << "\nPROCEDURE a\r\n" << third << "\r\nPROCEDURE c";
  }
  SourceScanner s;
  ASSERT_TRUE(s.open(path.string()));
  // The name can go already: an open file stays readable after its name is removed, and the
  // scanner goes on reading below.
  std::filesystem::remove(path);
  s.getCommand();
  EXPECT_EQ(s.inpLine, first.substr(0, 255));
  s.getCommand();
  EXPECT_EQ(s.inpLine, "PROCEDURE a");
  s.getCommand();
  EXPECT_EQ(s.inpLine, third.substr(0, 255));
  EXPECT_EQ(s.getCommand(), ctProcedure);
  EXPECT_EQ(s.inpLine, "PROCEDURE c");
  EXPECT_EQ(s.getCommand(), ctEOF);
}

// The words of the one command that starts the source.
std::string commandWords(SourceScanner& s) {
  std::string words;
  s.getCommand();
  // getCommand has already taken the command word itself, so the list starts with the word after
  // it.
  for (std::string w = s.nextCommandWord(false); !w.empty(); w = s.nextCommandWord(false)) {
    words += w + "|";
  }
  return words;
}

TEST(SourceScanner, ContinuationSkipsBlankAndCommentLinesAndCountsThem) {
  SourceScanner s(
      "SIMPLEOBJECT a 12.5+\n"
      "\n"
      "   \n"
      "\n"
      "* comment\n"
      "POINT +\n"
      "  * not a comment here\n"
      "END\n"
      "NEXT\n");
  EXPECT_EQ(commandWords(s), "a|12.5|POINT|*|not|a|comment|here|");
  EXPECT_EQ(s.linesRead, 7);
  EXPECT_EQ(s.getCommand(), ctError);
  EXPECT_EQ(s.cmdText, "END");
}

TEST(SourceScanner, LineOfTabsEndsTheCommandItContinues) {
  // Unlike a line of spaces, a line with only a tab is not skipped. It becomes the continuation
  // line, has neither a word nor a "+", and so ends the command.
  SourceScanner s("PROCEDURE a +\n\t\nPROCEDURE b\n");
  EXPECT_EQ(commandWords(s), "a|");
  EXPECT_EQ(s.getCommand(), ctProcedure);
  EXPECT_EQ(s.inpLine, "PROCEDURE b");
}

TEST(SourceScanner, LookAheadHoldsTheContinuationLineForTheNextWord) {
  SourceScanner s("SIMPLEOBJECT a +\n;skip\nPOINT 1\nPROCEDURE x\n");
  s.getCommand();
  EXPECT_EQ(s.nextCommandWord(true), "A");
  EXPECT_EQ(s.lookAhead(true), "POINT");
  EXPECT_EQ(s.lookAhead(false), "POINT");  // the held line, not the file again
  EXPECT_EQ(s.inpLine, "SIMPLEOBJECT a +");
  EXPECT_TRUE(s.lookAheadF());
  // The held line is counted when it is read, not when its word is taken: the first line, the
  // skipped comment and POINT 1 make 3.
  EXPECT_EQ(s.linesRead, 3);
  EXPECT_EQ(s.nextCommandWord(true), "POINT");
  EXPECT_FALSE(s.lookAheadF());
  EXPECT_EQ(s.inpLine, "POINT 1");
  EXPECT_EQ(s.nextCommandWord(true), "1");
  // Without a "+" the command is over, so looking ahead reads no further line and PROCEDURE x is
  // left for getCommand.
  EXPECT_EQ(s.lookAhead(true), "");
  EXPECT_EQ(s.getCommand(), ctProcedure);
}

TEST(SourceScanner, LookAheadFollowsContinuationLinesThatAreOnlyAPlus) {
  SourceScanner s("SIMPLEOBJECT a +\n+\n  +\nNOGEN x\n");
  s.getCommand();
  s.nextCommandWord(true);
  EXPECT_EQ(s.lookAhead(true), "NOGEN");
  // The second look gets the held word again; reading on from the file would raise linesRead above
  // the 4 checked below.
  EXPECT_EQ(s.lookAhead(true), "NOGEN");
  EXPECT_EQ(s.nextCommandWord(true), "NOGEN");
  EXPECT_EQ(s.nextCommandWord(true), "X");
  EXPECT_EQ(s.linesRead, 4);
}

TEST(SourceScanner, ContinuationAtEndOfSourceIsEmptyOnceThenAnError) {
  SourceScanner s("PROCEDURE a +\n* trailing comment\n");
  EXPECT_EQ(commandWords(s), "a|");
  EXPECT_TRUE(s.reachedEof);
  EXPECT_EQ(s.inpLine, "p");
  EXPECT_EQ(s.getCommand(), ctEOF);

  // The flag survives the restart of the second pass; look-ahead only ever
  // sees the empty word.
  s.restartSource();
  // The line count starts again, but reachedEof stays set. That is why the same missing
  // continuation, which gave an empty word in the first pass, now stops with an error.
  EXPECT_EQ(s.linesRead, 0);
  s.getCommand();
  EXPECT_EQ(s.nextCommandWord(false), "a");
  EXPECT_EQ(s.lookAhead(false), "");
  EXPECT_FALSE(s.lookAheadF());
  testing::internal::CaptureStdout();
  try {
    s.nextCommandWord(false);
    ADD_FAILURE() << "no stop";
  } catch (const QelStop& stop) {
    EXPECT_EQ(stop.exitCode, 100);
  }
  const std::string report = testing::internal::GetCapturedStdout();
  // Two lines were read, the comment included. PROCEDURE a + has 13 characters, so the position
  // after it is 14 and the caret stands behind 13 spaces.
  EXPECT_EQ(report,
            "\nQel ERROR detected at line - 2\n"
            "Message received - EOF reached - probably some parameter missing\n"
            "p\n"
            "             ^\n");  // still the position after the "+"
}

TEST(SourceScanner, ErrorReportPutsTheCaretUnderTheScanPosition) {
  struct Case {
    int offset;
    const char* caretLine;
  };
  // The caret is preceded by one space fewer than the offset, and by none for offset 0: 7 gives 6
  // spaces.
  const Case cases[] = {{0, "^"}, {1, "^"}, {7, "      ^"}};
  for (const Case& c : cases) {
    SourceScanner s("SIMPLEOBJECT cube\n");
    s.getCommand();
    s.inpOffset = c.offset;
    testing::internal::CaptureStdout();
    EXPECT_THROW(s.error(ExitCode::definitionError, "msg"), QelStop);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("\nQel ERROR detected at line - 1\nMessage received - msg\n"
                          "SIMPLEOBJECT cube\n") +
                  c.caretLine + "\n");
  }
}

TEST(SourceScanner, ModuleLinesAreReadWhole) {
  // readSourceLine gives the text as it stands: neither the "*" nor the trailing "+" has a meaning
  // here. It also puts the scan position back to 1.
  SourceScanner s("MODULE m\n  * a line +\n");
  s.getCommand();
  ASSERT_TRUE(s.readSourceLine());
  EXPECT_EQ(s.inpLine, "  * a line +");
  EXPECT_EQ(s.inpOffset, 1);
  EXPECT_EQ(s.linesRead, 2);
  EXPECT_FALSE(s.readSourceLine());
}

}  // namespace
}  // namespace kvn::qel
