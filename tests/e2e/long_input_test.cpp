// Inputs far larger than the memory a run may have: lines are cut as they
// are read, and a script is read no further than its code table holds.
#include <gtest/gtest.h>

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

TEST_F(LongInput, QelReadsASourceLineLongerThanItsMemory) {
#ifdef KAVRIN_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  writeLongLine("big.3dd", "* ", 'x', kLineLength, kTriangle);
  const ProgramResult result = run(QEL_BIN, {"big", "/OC+"}, kQelMemory);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(fs::exists(dir_ / "TRI.3d2")) << result.output;
#endif
}

TEST_F(LongInput, QelReadsAnOptionLineLongerThanItsMemory) {
#ifdef KAVRIN_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  writeLongLine("options.txt", "/POmodule", 'm', kLineLength, "/OC+\n");
  test_support::writeFile(dir_ / "tri.3dd", kTriangle);
  const ProgramResult result = run(QEL_BIN, {"@options.txt", "tri"}, kQelMemory);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(fs::exists(dir_ / "TRI.3d2")) << result.output;
#endif
}

TEST_F(LongInput, KavrinStopsReadingAScriptOneLinePastTheCodeTable) {
  std::string script = "PROCEDURE MAIN\nENDPROC\n";
  for (int i = 0; i < 16380; ++i) script += "\n";
  test_support::writeFile(dir_ / "long.kvn", script);
  const ProgramResult result = run(KAVRIN_BIN, {"long"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 214);
  EXPECT_EQ(result.output, "Runtime error 214\n");
}

TEST_F(LongInput, KavrinRunsAScriptThatFillsTheCodeTable) {
  std::string script = "PROCEDURE MAIN\n  WRITELN(\"ran\")\nENDPROC\n";
  for (int i = 3; i < 16380; ++i) script += "\n";
  test_support::writeFile(dir_ / "full.kvn", script);
  const ProgramResult result = run(KAVRIN_BIN, {"full"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "ran\n");
}

}  // namespace
}  // namespace kvn
