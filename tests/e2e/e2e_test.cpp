// Runs every end-to-end case under tests/e2e/cases against the built
// programs, each in a fresh temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "case_file.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace kvn::e2e {

using namespace test_support;

namespace {

std::vector<Case> loadAllCases() {
  std::vector<Case> all;
  const fs::path root = fs::path(TEST_DATA_DIR) / "cases";
  if (!fs::exists(root)) return all;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".case") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string problem;
    std::string display = fs::relative(file, root).replace_extension().string();
    auto cases = parseCaseFile(file.string(), display, problem);
    if (!problem.empty()) {
      Case broken;
      broken.name = display + "/(malformed)";
      broken.location = problem;
      all.push_back(broken);
    }
    for (auto& c : cases) all.push_back(std::move(c));
  }
  return all;
}

// The programs under test are the built ones unless the environment
// names others (the WebAssembly build run by node: tests/web):
// KAVRIN_E2E_KAVRIN, KAVRIN_E2E_QEL, and KAVRIN_E2E_EXCLUDED, a file of
// the cases that cannot apply to them, each line "CASE NAME | why".
std::string programUnderTest(const char* variable, const char* built) {
  const char* named = std::getenv(variable);
  return named && *named ? named : built;
}

const std::map<std::string, std::string>& excludedCases() {
  static const std::map<std::string, std::string> excluded = [] {
    std::map<std::string, std::string> cases;
    const char* file = std::getenv("KAVRIN_E2E_EXCLUDED");
    if (!file || !*file) return cases;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      const std::size_t bar = line.find(" | ");
      if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
      cases[line.substr(0, bar)] = line.substr(bar + 3);
    }
    return cases;
  }();
  return excluded;
}

// Runs one program of a case in its work folder with the kavrin at
// `kavrin`; the graphics go to trace.txt unless the case says otherwise.
ProgramResult runCaseProgram(const RunStep& step, const std::string& kavrin, const fs::path& work,
                             const fs::path& scratch) {
  ProgramRun run;
  static const std::string qel = programUnderTest("KAVRIN_E2E_QEL", QEL_BIN);
  run.binary = step.program == "kavrin" ? kavrin : step.program == "qel" ? qel : "";
  run.args = step.args;
  run.env.push_back("KAVRIN_GRAPHICS=trace:trace.txt");
  run.env.insert(run.env.end(), step.env.begin(), step.env.end());
  run.input = step.stdinText;
  return runProgram(run, work, scratch);
}

// What a case left behind: each run's output, standard error and exit
// code, the trace and the files the case expects.
struct Outcome {
  std::vector<std::string> outputs;
  std::vector<std::string> errors;
  std::vector<int> exitCodes;
  std::string trace;
  std::vector<std::string> expectedFiles;
};

}  // namespace

// Names a case by where it is written, in test listings and failures.
void PrintTo(const Case& c, std::ostream* os) { *os << c.location; }

namespace {

// Performs a case in a fresh folder with the kavrin at `kavrin`, checks
// everything it expects and collects what it left behind.
void performCase(const Case& c, const std::string& kavrin, Outcome& outcome) {
  SCOPED_TRACE(c.location + " with " + kavrin);
  ASSERT_FALSE(c.runs.empty()) << "malformed case file: " << c.location;

  char tmpl[] = "/tmp/kvn-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path scratch = tmpl;
  const fs::path work = scratch / "work";
  fs::create_directories(work);
  for (const auto& f : c.files) writeFile(work / f.name, f.content);
  for (const auto& [from, name] : c.copies) {
    const fs::path source = fs::path(SOURCE_DIR) / from;
    ASSERT_TRUE(fs::exists(source)) << "missing " << source;
    fs::copy_file(source, work / name, fs::copy_options::overwrite_existing);
  }

  for (std::size_t i = 0; i < c.runs.size(); ++i) {
    const RunStep& run = c.runs[i];
    SCOPED_TRACE("run " + std::to_string(i + 1) + ": " + run.program);
    ASSERT_TRUE(run.program == "kavrin" || run.program == "qel") << "unknown program " << run.program;
    const ProgramResult r = runCaseProgram(run, kavrin, work, scratch);
    ASSERT_FALSE(r.timedOut) << "timed out; output so far:\n" << r.output;
    ASSERT_EQ(r.signal, 0) << "killed by signal; output:\n" << r.output << "\nstderr:\n" << r.errors;
    if (run.checkStdout) {
      EXPECT_EQ(r.output, run.expectedStdout);
    }
    if (run.checkStderr) {
      EXPECT_EQ(r.errors, run.expectedStderr) << "standard error";
    }
    EXPECT_EQ(r.exitCode, run.expectedExit) << "output:\n" << r.output << "\nstderr:\n" << r.errors;
    outcome.outputs.push_back(r.output);
    outcome.errors.push_back(r.errors);
    outcome.exitCodes.push_back(r.exitCode);
  }
  if (fs::exists(work / "trace.txt")) outcome.trace = readFile(work / "trace.txt");
  if (c.checkTrace) {
    EXPECT_EQ(outcome.trace, c.expectedTrace);
  }
  for (const auto& f : c.expectedFiles) {
    ASSERT_TRUE(fs::exists(work / f.name)) << "expected file " << f.name;
    outcome.expectedFiles.push_back(readFile(work / f.name));
    EXPECT_EQ(outcome.expectedFiles.back(), f.content) << "file " << f.name;
  }
  for (const auto& name : c.absentFiles) EXPECT_FALSE(fs::exists(work / name)) << "unexpected file " << name;
  if (!testing::Test::HasFailure()) fs::remove_all(scratch);
}

class EndToEnd : public testing::TestWithParam<Case> {};

TEST_P(EndToEnd, Runs) {
  if (const auto excluded = excludedCases().find(GetParam().name); excluded != excludedCases().end()) {
    GTEST_SKIP() << excluded->second;
  }
  Outcome outcome;
  performCase(GetParam(), programUnderTest("KAVRIN_E2E_KAVRIN", KAVRIN_BIN), outcome);
}

// The kavrin built with every cache off does exactly what kavrin does,
// and so does the one that compiles every routine at once: the same
// output, exit code and trace, even where the case checks none.
TEST_P(EndToEnd, RunsTheSameWithoutCaches) {
  Outcome uncached;
  performCase(GetParam(), KAVRIN_UNCACHED_BIN, uncached);
  for (const char* kavrin : {KAVRIN_BIN, KAVRIN_STRESS_BIN}) {
    SCOPED_TRACE(kavrin);
    Outcome cached;
    performCase(GetParam(), kavrin, cached);
    EXPECT_EQ(cached.outputs, uncached.outputs);
    EXPECT_EQ(cached.errors, uncached.errors);
    EXPECT_EQ(cached.exitCodes, uncached.exitCodes);
    EXPECT_EQ(cached.trace, uncached.trace);
    EXPECT_EQ(cached.expectedFiles, uncached.expectedFiles);
  }
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(loadAllCases()), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

}  // namespace
}  // namespace kvn::e2e
