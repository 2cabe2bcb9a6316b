// Runs cut short from outside: a file-size limit that a write passes, and
// the stop signals (SIGINT, SIGTERM, SIGHUP) while a script loops, waits
// in READ or waits for the final key, or while qel reads its options.
// Nothing written before may be lost: the console output (standard output
// is a file here, so it is buffered), the TEXT files left open, the
// graphics trace; qel leaves an earlier object file of the same name as
// it was and no temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace kvn::e2e {
namespace {

using namespace test_support;

using Files = std::vector<std::pair<std::string, std::string>>;

// The script writes a console line and a line to a TEXT file it keeps
// open, then the marker file ready.txt, then waits as `waitStatements` do.
std::string scriptThatWaits(const std::string& waitStatements) {
  return "PROCEDURE MAIN\n"
         "  VAR data : TEXT; ready : TEXT; r : BYTE; line : STRING ENDVAR\n"
         "  WRITELN(\"console before\")\n"
         "  assign(data, \"data.txt\")\n"
         "  r := rewrite(data)\n"
         "  WRITELN(data, \"data before\")\n"
         "  assign(ready, \"ready.txt\")\n"
         "  r := rewrite(ready)\n"
         "  WRITELN(ready, \"ready\")\n"
         "  close(ready)\n" +
         waitStatements + "ENDPROC\n";
}

const std::string kLoop = "  WHILE TRUE\n  WEND\n";
// A loop whose passes of numeric assignments run without the statement loop.
const std::string kNumericLoop =
    "  VAR i : LONGINT; n : LONGINT ENDVAR\n"
    "  WHILE TRUE\n"
    "    FOR i := 1 TO 1000000\n"
    "      n := n + i % 7; n := n - 1\n"
    "    ENDFOR\n"
    "  WEND\n";
const std::string kReadThenWrite = "  READLN(line)\n  WRITELN(\"after the read\")\n";
const std::string kLine50 = std::string(49, 'x') + "\n";

// Writes 50-byte lines to data.txt, or to the console, until the size
// limit stops it.
std::string scriptThatWritesMuch(const std::string& target) {
  return "PROCEDURE MAIN\n"
         "  VAR data : TEXT; r : BYTE; i : LONGINT ENDVAR\n"
         "  WRITELN(\"console before\")\n"
         "  assign(data, \"" + target + "\")\n"
         "  r := rewrite(data)\n"
         "  FOR i := 1 TO 10000\n"
         "    WRITELN(data, \"" + kLine50.substr(0, 49) + "\")\n"
         "  ENDFOR\n"
         "  WRITELN(\"not reached\")\n"
         "ENDPROC\n";
}

std::string repeated(const std::string& line, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += line;
  return text.substr(0, bytes);
}

// A simple object of 200 points: its file (about 3.6 KB) passes a 1 KB limit.
std::string largeObjectSource() {
  std::string source = "SIMPLEOBJECT big +\n";
  for (int i = 1; i <= 200; ++i) source += "  POINT " + std::to_string(i) + " 1 2 3 +\n";
  source += "  LINE 1 2 END-OBJECT\n";
  return source;
}

const std::string kEarlierObject = "an earlier object file\n";
const std::string kQelBanner =
    "\n"
    "       Qel 3d Object language generator V3.0\n"
    "       Development Modification Level : 001a, Date : Feb., 04, 1994.\n"
    "       Processing Object definition file big.3dd\n"
    "\n"
    "\n";

struct CutShortCase {
  std::string name;
  std::string program;  // "kavrin" or "qel"
  Files files;
  std::vector<std::string> args;
  bool inputStaysOpen = false;
  std::string input;
  long long fileSizeLimit = 0;
  int signal = 0;
  std::string signalWhenWritten;
  int exitCode = 0;
  std::string output;  // standard output, exactly
  Files expectedFiles;
};

std::vector<CutShortCase> cases() {
  std::vector<CutShortCase> all;
  const Files waitedFiles = {{"data.txt", "data before\n"}, {"trace.txt", "init 639 479\nclose\n"}};
  const std::pair<const char*, int> signals[] = {{"int", SIGINT}, {"term", SIGTERM}, {"hup", SIGHUP}};
  for (const auto& [word, signal] : signals) {
    all.push_back({std::string("kavrin_loop_") + word, "kavrin", {{"s.kvn", scriptThatWaits(kLoop)}},
                   {"s"}, false, "", 0, signal, "ready.txt", 128 + signal, "console before\n",
                   waitedFiles});
    // qel waits for its options on standard input; nothing is written yet.
    all.push_back({std::string("qel_options_") + word, "qel",
                   {{"big.3dd", largeObjectSource()}, {"BIG.3d2", kEarlierObject}},
                   {"@", "big"}, true, "/OC+\n", 0, signal, "", 128 + signal, "",
                   {{"BIG.3d2", kEarlierObject}}});
  }
  all.push_back({"kavrin_numeric_loop_int", "kavrin", {{"s.kvn", scriptThatWaits(kNumericLoop)}}, {"s"}, false,
                 "", 0, SIGINT, "ready.txt", 128 + SIGINT, "console before\n", waitedFiles});
  all.push_back({"kavrin_waiting_in_read", "kavrin", {{"s.kvn", scriptThatWaits(kReadThenWrite)}},
                 {"s"}, true, "", 0, SIGINT, "ready.txt", 128 + SIGINT, "console before\n",
                 waitedFiles});
  all.push_back({"kavrin_waiting_for_the_key", "kavrin", {{"s.kvn", scriptThatWaits("")}}, {"s"},
                 true, "", 0, SIGTERM, "ready.txt", 128 + SIGTERM, "console before\n",
                 waitedFiles});
  all.push_back({"kavrin_text_file_past_the_limit", "kavrin",
                 {{"s.kvn", scriptThatWritesMuch("data.txt")}}, {"s"}, false, "", 65536, 0, "", 101,
                 "console before\nRuntime error 101\n",
                 {{"data.txt", repeated(kLine50, 65536)}, {"trace.txt", "init 639 479\nclose\n"}}});
  all.push_back({"kavrin_text_file_left_open_past_the_limit", "kavrin",
                 {{"s.kvn", "PROCEDURE MAIN\n"
                            "  VAR data : TEXT; r : BYTE ENDVAR\n"
                            "  assign(data, \"data.txt\")\n"
                            "  r := rewrite(data)\n"
                            "  WRITELN(data, \"" + kLine50.substr(0, 49) + "\")\n"
                            "  WRITELN(data, \"" + kLine50.substr(0, 49) + "\")\n"
                            "  WRITELN(data, \"" + kLine50.substr(0, 49) + "\")\n"
                            "ENDPROC\n"}},
                 {"s"}, false, "", 100, 0, "", 101, "Runtime error 101\n",
                 {{"data.txt", repeated(kLine50, 100)}, {"trace.txt", "init 639 479\nclose\n"}}});
  // The report itself cannot be written; the exit code tells.
  all.push_back({"kavrin_console_past_the_limit", "kavrin", {{"s.kvn", scriptThatWritesMuch("")}},
                 {"s"}, false, "", 4096, 0, "", 101,
                 ("console before\n" + repeated(kLine50, 4096)).substr(0, 4096),
                 {{"trace.txt", "init 639 479\nclose\n"}}});
  all.push_back({"qel_object_file_past_the_limit", "qel",
                 {{"big.3dd", largeObjectSource()}, {"BIG.3d2", kEarlierObject}}, {"big", "/OC+"},
                 false, "", 1024, 0, "", 254,
                 kQelBanner +
                     "Normal Source File - End Parser Processing\n\n"
                     "Code Generator Processing Start\n"
                     "OBJECT Error : simple object file could not be written for BIG\n",
                 {{"BIG.3d2", kEarlierObject}}});
  return all;
}

void PrintTo(const CutShortCase& c, std::ostream* out) { *out << c.name; }

class CutShortRun : public ::testing::TestWithParam<CutShortCase> {};

TEST_P(CutShortRun, KeepsWhatWasWritten) {
  const CutShortCase& c = GetParam();
  const fs::path root = fs::temp_directory_path() / ("kavrin-cut-short-" + std::to_string(::getpid()) + "-" + c.name);
  const fs::path work = root / "work";
  const fs::path scratch = root / "scratch";
  fs::remove_all(root);
  fs::create_directories(work);
  fs::create_directories(scratch);
  for (const auto& [name, bytes] : c.files) writeFile(work / name, bytes);

  ProgramRun run;
  run.binary = c.program == "kavrin" ? KAVRIN_BIN : QEL_BIN;
  run.args = c.args;
  run.env.push_back("KAVRIN_GRAPHICS=trace:trace.txt");
  run.input = c.input;
  run.inputStaysOpen = c.inputStaysOpen;
  run.fileSizeLimit = c.fileSizeLimit;
  run.signal = c.signal;
  run.signalWhenWritten = c.signalWhenWritten;
  const ProgramResult result = runProgram(run, work, scratch);

  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
  EXPECT_EQ(result.signalSent, c.signal != 0);
  EXPECT_EQ(result.exitCode, c.exitCode);
  EXPECT_EQ(result.output, c.output);
  for (const auto& [name, bytes] : c.expectedFiles) {
    EXPECT_EQ(readFile(work / name), bytes) << name;
  }
  for (const auto& entry : fs::directory_iterator(work)) {
    EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path().filename();
  }
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutShortRun, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CutShortCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace kvn::e2e
