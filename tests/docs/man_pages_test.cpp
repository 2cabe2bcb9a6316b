// The manual pages render without a single warning, and qel's page
// describes every option its usage text lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace kvn::docs {

using namespace test_support;
namespace {

const char* const kPages[] = {"man/kavrin.1", "man/qel.1"};

// The tool name goes into the shell command unquoted, so it must be a plain word. The command's
// exit status 0 means that the tool was found.
bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command line and returns what it wrote to standard error.
ProgramResult runShell(const std::string& commandLine, const fs::path& scratch) {
  ProgramRun run;
  run.binary = "/bin/sh";
  run.args = {"-c", commandLine};
  // A fixed locale and page width keep the rendering independent of the settings of whoever runs
  // the tests.
  run.env = {"LC_ALL=C.UTF-8", "MANWIDTH=80"};
  return runProgram(run, scratch, scratch);
}

// Each test gets its own folder, which also receives the files that the shell commands write by
// relative name, and it is removed whether the test passes or not.
class ManPages : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kvn-man-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    scratch_ = tmpl;
  }
  void TearDown() override { fs::remove_all(scratch_); }
  fs::path scratch_;
};

TEST_F(ManPages, RenderWithoutWarningsInGroff) {
  if (!onPath("groff")) GTEST_SKIP() << "groff is not installed";
  for (const char* page : kPages) {
    const fs::path path = fs::path(SOURCE_DIR) / page;
    ASSERT_TRUE(fs::exists(path)) << path;
    // With -z groff formats the page but prints nothing, and -ww turns on all warnings. Standard
    // error is compared as well because a warning need not change the exit code.
    const ProgramResult r = runShell("groff -t -man -ww -z -Tutf8 '" + path.string() + "'", scratch_);
    EXPECT_EQ(r.exitCode, 0) << page;
    EXPECT_EQ(r.errors, "") << page;
  }
}

TEST_F(ManPages, RenderWithoutWarningsInMan) {
  if (!onPath("man")) GTEST_SKIP() << "man is not installed";
  for (const char* page : kPages) {
    const fs::path path = fs::path(SOURCE_DIR) / page;
    const ProgramResult r = runShell("man --warnings -l '" + path.string() + "' > rendered.txt", scratch_);
    EXPECT_EQ(r.exitCode, 0) << page;
    EXPECT_EQ(r.errors, "") << page;
    // A rendering that came out empty would produce no warnings either, so the text must at least
    // contain a heading.
    EXPECT_NE(readFile(scratch_ / "rendered.txt").find("NAME"), std::string::npos) << page;
  }
}

TEST_F(ManPages, QelPageDescribesEveryOptionOfTheUsageText) {
  if (!onPath("groff")) GTEST_SKIP() << "groff is not installed";
  ProgramRun run;
  run.binary = QEL_BIN;
  // Run without arguments, qel is expected to print its usage text on standard output and exit
  // with 1.
  const ProgramResult usage = runProgram(run, scratch_, scratch_);
  ASSERT_EQ(usage.exitCode, 1);
  std::set<std::string> options;
  // The pattern takes a slash and two capitals, so /OC+ is collected as /OC, and the set drops
  // repeats.
  const std::regex option(R"(/[A-Z]{2})");
  for (std::sregex_iterator it(usage.output.begin(), usage.output.end(), option), end; it != end; ++it)
    options.insert(it->str());
  // The lower bound keeps the loop at the end from passing merely because few or no options were
  // found.
  ASSERT_GE(options.size(), 7u) << usage.output;
  // The page as a reader sees it: plain text without bold or underline.
  const fs::path page = fs::path(SOURCE_DIR) / "man/qel.1";
  // The letters after -P go to the terminal driver and switch off colour escapes, bold,
  // overstriking and underlining, which could otherwise put control characters inside an option
  // name and defeat the plain search.
  const ProgramResult rendered = runShell("groff -t -man -Tutf8 -P-cbou '" + page.string() + "' > page.txt", scratch_);
  ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
  const std::string text = readFile(scratch_ / "page.txt");
  for (const auto& o : options) EXPECT_NE(text.find(o), std::string::npos) << "qel.1 does not describe " << o;
}

}  // namespace
}  // namespace kvn::docs
