// Inputs far larger than the memory a run may have: lines are cut as they
// are read, and a script is read no further than its code table holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace kvn {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramResult;
using test_support::ProgramRun;

class LongInput : public ::testing::Test {
 protected:
  void SetUp() override {
    char dirTemplate[] = "/tmp/kvn-long-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir_ = dirTemplate;
    fs::create_directories(dir_ / "scratch");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file whose first line is `head` followed by `length` copies of `fill`,
  // then `rest`.
  void writeLongLine(const std::string& name, const std::string& head, char fill, std::size_t length,
                     const std::string& rest) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << head;
    const std::string block(1 << 20, fill);
    for (std::size_t done = 0; done < length; done += block.size()) out << block;
    out << '\n' << rest;
  }

  // Runs a program with arguments, under an address-space limit (0: none).
  ProgramResult run(const std::string& binary, std::vector<std::string> args, std::size_t memory = 0) {
    ProgramRun program;
    program.binary = binary;
    program.args = std::move(args);
    program.addressSpaceLimit = memory;
    return test_support::runProgram(program, dir_, dir_ / "scratch");
  }

  fs::path dir_;
};

constexpr std::size_t kLineLength = 64u << 20;
constexpr std::size_t kQelMemory = 16u << 20;
const char* const kTriangle =
    "SIMPLEOBJECT tri POINT 1 0 0 0 POINT 2 1 0 0 POINT 3 0 1 0 +\n"
    "  LINE 1 2 LINE 2 3 LINE 3 1\n";

// A line of a source or of an option file far longer than qel's memory:
// qel keeps only what it needs of it and compiles the triangle.
TEST_F(LongInput, QelReadsALineLongerThanItsMemory) {
#ifdef KAVRIN_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  struct Case {
    const char* what;
    const char* file;  // the file with the long line
    const char* head;  // the line's start
    char fill;
    const char* rest;  // the file after the line
    std::vector<std::string> args;
  } cases[] = {
      {"source line", "big.3dd", "* ", 'x', kTriangle, {"big", "/OC+"}},
      {"option line", "options.txt", "/POmodule", 'm', "/OC+\n", {"@options.txt", "tri"}},
  };
  test_support::writeFile(dir_ / "tri.3dd", kTriangle);
  for (const Case& c : cases) {
    fs::remove(dir_ / "TRI.3d2");
    writeLongLine(c.file, c.head, c.fill, kLineLength, c.rest);
    const ProgramResult result = run(QEL_BIN, c.args, kQelMemory);
    ASSERT_FALSE(result.timedOut) << c.what;
    EXPECT_EQ(result.exitCode, 0) << c.what << ": " << result.output;
    EXPECT_TRUE(fs::exists(dir_ / "TRI.3d2")) << c.what << ": " << result.output;
  }
#endif
}

// A script of exactly as many lines as the code table holds runs; a longer
// one is run-time error 214, found one line past the table's end.
TEST_F(LongInput, KavrinReadsAScriptNoFurtherThanTheCodeTable) {
  struct Case {
    const char* name;
    std::string code;  // the first lines
    int lines;         // how many lines the script has
    int exitCode;
    const char* output;
  } cases[] = {
      {"full", "PROCEDURE MAIN\n  WRITELN(\"ran\")\nENDPROC\n", 16380, 0, "ran\n"},
      {"long", "PROCEDURE MAIN\nENDPROC\n", 16382, 214, "Runtime error 214\n"},
  };
  for (const Case& c : cases) {
    const int codeLines = static_cast<int>(std::count(c.code.begin(), c.code.end(), '\n'));
    test_support::writeFile(dir_ / (std::string(c.name) + ".kvn"),
                            c.code + std::string(static_cast<std::size_t>(c.lines - codeLines), '\n'));
    const ProgramResult result = run(KAVRIN_BIN, {c.name});
    ASSERT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(result.output, c.output) << c.name;
  }
}

}  // namespace
}  // namespace kvn
