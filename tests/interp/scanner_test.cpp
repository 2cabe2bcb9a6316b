/*
 * Checks how script text is cut into tokens, what text and table records a token leaves behind,
 * and which message, line and offset a malformed text reports. Most tests load a string through
 * the fixture, jump to a start position and read tokens one by one, with scan() collecting them
 * until the end token. State is read back from the interpreter's scanner and its variable and
 * routine tables, so the order of reads and peeks matters. The last tests check the word reader,
 * the message texts and the rule that the first reported error stands.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "interp/error_messages.h"
#include "script_fixture.h"

namespace kvn {
namespace {

using testing::loadText;
using testing::RecordingInterpreter;

// A token's code with its text; the text is empty for tokens such as operators, for which scan()
// keeps none.
struct Scanned {
  int token;
  std::string text;
};

// The tokens of a script's text (no MAIN needed), up to the end.
std::vector<Scanned> scan(RecordingInterpreter& interp, const std::string& text) {
  loadText(interp, text);
  // Nothing is run here, so the scanner is set by hand to the first character; lines and positions
  // both count from 1.
  interp.jumpTo(1, 1);
  std::vector<Scanned> tokens;
  // The bound of 100 tokens makes a scanner that never reaches the end fail the comparison instead
  // of hanging the test.
  for (int guard = 0; guard < 100; ++guard) {
    interp.nextToken();
    if (interp.scanner().token == tok::end) break;
    // The text is kept for the three kinds of literal and for every code from tok::kwIf upwards;
    // this relies on the numeric order of the token codes.
    const bool hasText = interp.scanner().token == tok::stringLiteral || interp.scanner().token == tok::realLiteral ||
                         interp.scanner().token == tok::integerLiteral || interp.scanner().token >= tok::kwIf;
    tokens.push_back({interp.scanner().token, hasText ? interp.scanner().tokenText : std::string()});
  }
  return tokens;
}

std::vector<int> codes(const std::vector<Scanned>& tokens) {
  std::vector<int> out;
  for (const auto& t : tokens) out.push_back(t.token);
  return out;
}

TEST(Scanner, TokenTable) {
  struct Row {
    const char* text;
    std::vector<int> tokens;
  };
  // Some rows show where a word or number ends. A colon ends a word, so "x:=5" is three tokens,
  // but "=" does not, so "a=b" is one. A minus splits "3-2" but stays inside "1e5-2", because that
  // number already has an exponent. Remarks may run over lines but do not nest: in "{ {} }" the
  // first closing brace ends the remark, and the one left over is read as an unknown identifier.
  const std::vector<Row> rows = {
      {"x := 5", {tok::unknownIdentifier, tok::assign, tok::integerLiteral}},
      {"x:=5", {tok::unknownIdentifier, tok::assign, tok::integerLiteral}},
      {"a=b", {tok::unknownIdentifier}},
      {"12 1.5 1e3 2E+5", {tok::integerLiteral, tok::realLiteral, tok::realLiteral, tok::realLiteral}},
      {"3-2", {tok::integerLiteral, tok::minus, tok::integerLiteral}},
      {"1e5-2", {tok::realLiteral}},
      {".5", {tok::unknownIdentifier}},
      {"= <> < > <= >= : ; , ( ) [ ] + - * / %",
       {tok::equal, tok::notEqual, tok::less, tok::greater, tok::lessEqual, tok::greaterEqual, tok::colon,
        tok::semicolon, tok::comma, tok::openParen, tok::closeParen, tok::openBracket, tok::closeBracket,
        tok::plus, tok::minus, tok::star, tok::slash, tok::percent}},
      // An unknown pair is its first character, then the second.
      {"=> << :: ><", {tok::equal, tok::greater, tok::less, tok::less, tok::colon, tok::colon, tok::greater, tok::less}},
      {"{ a } x", {tok::unknownIdentifier}},
      {"{ over\nlines } x", {tok::unknownIdentifier}},
      {"{ {} }", {tok::unknownIdentifier}},
      {"wend EndWhile procedure ROUTINE local VAR endproc ENDFUNC endroutine",
       {tok::kwWend, tok::kwWend, tok::kwProcedure, tok::kwProcedure, tok::kwLocal, tok::kwLocal, tok::kwEndproc,
        tok::kwEndproc, tok::kwEndproc}},
      {"copy PI", {tok::routineName, tok::routineName}},
      {"'' \"\"", {tok::stringLiteral, tok::stringLiteral}},
  };
  // Each row gets a fresh interpreter, so neither names nor the error flag carry over from the row
  // before.
  for (const Row& row : rows) {
    RecordingInterpreter interp;
    EXPECT_EQ(codes(scan(interp, row.text)), row.tokens) << row.text;
    EXPECT_FALSE(interp.errorFlag) << row.text;
  }
}

TEST(Scanner, TokenTexts) {
  RecordingInterpreter interp;
  // Within a string, a doubled quote of the enclosing kind stands for one, and the other kind
  // needs no doubling. Identifiers come back in upper case, while real literals keep their
  // spelling, including the case of the E.
  const auto tokens = scan(interp, "Total 'it''s \"x\"' \"say \"\"hi\"\"\" 1e5-2 2E+5");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].text, "TOTAL");
  EXPECT_EQ(tokens[1].text, "it's \"x\"");
  EXPECT_EQ(tokens[2].text, "say \"hi\"");
  EXPECT_EQ(tokens[3].text, "1e5-2");
  EXPECT_EQ(tokens[4].text, "2E+5");
}

TEST(Scanner, EndOfScriptRepeatsAndPeekMatchesNext) {
  RecordingInterpreter interp;
  loadText(interp, "a b\nc");
  interp.jumpTo(1, 1);
  // A peek gives the coming token's code but leaves the line position and, as checked after the
  // first read, the token text as they were.
  EXPECT_EQ(interp.peekToken(), tok::unknownIdentifier);
  EXPECT_EQ(interp.scanner().linePos, 1);
  interp.nextToken();
  EXPECT_EQ(interp.scanner().tokenText, "A");
  EXPECT_EQ(interp.peekToken(), tok::unknownIdentifier);
  EXPECT_EQ(interp.scanner().tokenText, "A");
  interp.nextToken();
  interp.nextToken();
  EXPECT_EQ(interp.scanner().tokenText, "C");
  EXPECT_EQ(interp.scanner().lineNumber, 2);
  for (int i = 0; i < 3; ++i) {
    interp.nextToken();
    EXPECT_EQ(interp.scanner().token, tok::end);
  }
}

TEST(Scanner, LookupsLeaveTheRecordCurrent) {
  RecordingInterpreter interp;
  loadText(interp, "GLOBAL Count : WORD = 7 ENDVAR\ncount sin");
  interp.jumpTo(2, 1);
  interp.nextToken();
  EXPECT_EQ(interp.scanner().token, tok::globalVariable);
  EXPECT_EQ(interp.varTable->current().value.type(), ValueType::word);
  EXPECT_EQ(interp.varTable->current().value.word(), 7);
  // The position stays put, but the lookup behind a peek still moves the routine table to the
  // record of SIN. Code that relies on the current record must therefore not peek in between.
  EXPECT_EQ(interp.peekToken(), tok::routineName);
  EXPECT_EQ(interp.prcTable->current().name.view(), "SIN");
  EXPECT_EQ(interp.prcTable->current().resultType, ValueType::real);
}

// A faulty text with the report expected for it. The offset is the scanner's position when the
// error was recorded: 4 in "1.2.3" is the second point, while 7 for the open string is one past
// its six-character line.
struct ScanError {
  const char* text;
  const char* message;
  int line;
  int offset;
};

TEST(Scanner, Errors) {
  const std::vector<ScanError> rows = {
      {"x\n  \"abc", "String is not terminated on this line.", 2, 7},
      {"1.2.3", "Improper place for \".\".", 1, 4},
      {"1e5.0", "Improper place for \".\".", 1, 4},
      {"1E5E2", "Multiple E characters are not allowed.", 1, 4},
      {"x { open", "Remark not closed before end of file.", 2, 9},
  };
  for (const ScanError& row : rows) {
    RecordingInterpreter interp;
    EXPECT_THROW(scan(interp, row.text), ScriptAbort) << row.text;
    EXPECT_EQ(interp.reported.message, row.message) << row.text;
    EXPECT_EQ(interp.reported.line, row.line) << row.text;
    EXPECT_EQ(interp.reported.offset, row.offset) << row.text;
    // After an error the scanner does not go on with the script: the next read gives the error
    // token.
    interp.nextToken();
    EXPECT_EQ(interp.scanner().token, tok::error);
  }
  RecordingInterpreter interp;
  // A pop without an earlier push is reported as an error and unwinds, rather than restoring some
  // position.
  EXPECT_THROW(interp.popPosition(), ScriptAbort);
  EXPECT_EQ(interp.reported.message, "Internal : Unbalanced Push/Pop position.");
}

TEST(Scanner, WordReaderStepsBackBeforeByte255) {
  std::string out;
  int pos = 1;
  const bool stop[256] = {};
  // No character is marked as a stop, yet byte 255 does not become part of the word. The position
  // is left at 3, on that byte, and the word comes back in upper case.
  Interpreter::getWord("ab\xff", pos, true, stop, out);
  EXPECT_EQ(out, "AB");
  EXPECT_EQ(pos, 3);
}

TEST(ErrorMessages, TextsAndInsertions) {
  // The insertion goes where each message wants it, in the middle, as with MAIN, or at the start,
  // as with X; messages without a place for one are passed an empty text.
  EXPECT_EQ(errorMessage(ScriptError::procedureNotDefined, "MAIN"), "Procedure MAIN not defined.");
  EXPECT_EQ(errorMessage(ScriptError::misplacedPoint, ""), "Improper place for \".\".");
  EXPECT_EQ(errorMessage(ScriptError::closeParenExpected, ""), "Expecting \")\" Character.");
  EXPECT_EQ(errorMessage(ScriptError::duplicateSymbol, "X"), "X - Duplicate Symbol Definition.");
  EXPECT_EQ(errorMessage(ScriptError::tokenExpected, ":"), ": Expected.");
  EXPECT_EQ(errorMessage(ScriptError::operatorExpected, ""), "Opeartor Expected.");
  EXPECT_EQ(errorMessage(ScriptError::pointerFunctionExpected, ""), "Function Type Mismatch, Pointer expected.");
  // 0 and ScriptError::count lie just outside the range of defined codes, and both give the
  // fallback text.
  EXPECT_EQ(errorMessage(0, ""), "Unknown Error");
  EXPECT_EQ(errorMessage(ScriptError::count, ""), "Unknown Error");
}

TEST(ErrorReport, AnErrorWhileReportingIsIgnored) {
  RecordingInterpreter interp;
  interp.errorCode(ScriptError::syntaxError);
  // The error flag is already set by the first report, and the fixture's error() returns at once
  // while it is, so the first message is kept.
  interp.errorCode(ScriptError::remarkNotClosed);
  EXPECT_EQ(interp.reported.message, "Syntax Error or Illegal statement.");
}

}  // namespace
}  // namespace kvn
