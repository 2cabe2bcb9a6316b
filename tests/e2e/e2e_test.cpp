// Runs every end-to-end case under tests/e2e/cases against the built
// programs, each in a fresh temporary folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "case_file.h"

namespace fs = std::filesystem;

namespace kvn::e2e {
namespace {

constexpr auto kTimeout = std::chrono::seconds(20);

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

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

struct RunResult {
  bool timedOut = false;
  int exitCode = -1;
  int signal = 0;
  std::string out;
};

RunResult runProgram(const RunSpec& run, const fs::path& work, const fs::path& scratch) {
  const std::string binary = run.program == "kavrin" ? KAVRIN_BIN : run.program == "qel" ? QEL_BIN : "";
  const fs::path inPath = scratch / "stdin.txt";
  const fs::path outPath = scratch / "stdout.txt";
  writeFile(inPath, run.stdinText);
  RunResult result;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(126);
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((scratch / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setpgid(0, 0);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("KAVRIN_GRAPHICS", "trace:trace.txt", 1);
    for (const auto& e : run.env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  int status = 0;
  while (true) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = readFile(outPath);
  return result;
}

}  // namespace

// Names a case by where it is written, in test listings and failures.
void PrintTo(const Case& c, std::ostream* os) { *os << c.location; }

namespace {

class EndToEnd : public testing::TestWithParam<Case> {};

TEST_P(EndToEnd, Runs) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.location);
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
    const RunSpec& run = c.runs[i];
    SCOPED_TRACE("run " + std::to_string(i + 1) + ": " + run.program);
    ASSERT_TRUE(run.program == "kavrin" || run.program == "qel") << "unknown program " << run.program;
    const RunResult r = runProgram(run, work, scratch);
    ASSERT_FALSE(r.timedOut) << "timed out; output so far:\n" << r.out;
    ASSERT_EQ(r.signal, 0) << "killed by signal; output:\n" << r.out << "\nstderr:\n"
                           << readFile(scratch / "stderr.txt");
    if (run.checkStdout) {
      EXPECT_EQ(r.out, run.expectedStdout);
    }
    EXPECT_EQ(r.exitCode, run.expectedExit) << "output:\n" << r.out << "\nstderr:\n" << readFile(scratch / "stderr.txt");
  }
  if (c.checkTrace) {
    EXPECT_EQ(readFile(work / "trace.txt"), c.expectedTrace);
  }
  for (const auto& f : c.expectedFiles) {
    ASSERT_TRUE(fs::exists(work / f.name)) << "expected file " << f.name;
    EXPECT_EQ(readFile(work / f.name), f.content) << "file " << f.name;
  }
  for (const auto& name : c.absentFiles) EXPECT_FALSE(fs::exists(work / name)) << "unexpected file " << name;
  if (!HasFailure()) fs::remove_all(scratch);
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
