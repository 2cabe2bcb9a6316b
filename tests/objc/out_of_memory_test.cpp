// A source that needs more memory than the process may have ends qel with
// run-time error 203, not with an abort, and standard error names the
// source line being read.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

#ifndef KAVRIN_SANITIZED
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
#endif

TEST(QelOutOfMemory, EndsWithRuntimeError203AtTheLineBeingRead) {
#ifdef KAVRIN_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  char dirTemplate[] = "/tmp/kvn-qel-oom-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::filesystem::path dir = dirTemplate;
  {
    // One complex object of 600000 children: the text fits the limit, the
    // list of children does not.
    std::ofstream source(dir / "big.3dd");
    source << "COMPLEXOBJECT big +\n";
    std::string row;
    for (int i = 0; i < 30; ++i) row += "CHILD a ";
    row += "+\n";
    for (int i = 0; i < 20000; ++i) source << row;
    source << "CHILD a\n";
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!std::freopen("out.txt", "w", stdout)) _exit(126);
    if (!std::freopen("err.txt", "w", stderr)) _exit(126);
    if (!std::freopen("/dev/null", "r", stdin)) _exit(126);
    rlimit limit{32UL << 20, 32UL << 20};
    setrlimit(RLIMIT_AS, &limit);
    execl(QEL_BIN, QEL_BIN, "big", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const std::string out = readAll(dir / "out.txt");
  const std::string err = readAll(dir / "err.txt");
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal; output:\n" << out;
  EXPECT_EQ(WEXITSTATUS(status), 203) << out << err;
  EXPECT_TRUE(out.ends_with("\nRuntime error 203\n")) << out;
  EXPECT_TRUE(std::regex_match(err, std::regex("big\\.3dd:[0-9]+:[0-9]+: run-time error 203: out of memory\n"))) << err;
  std::filesystem::remove_all(dir);
#endif
}

}  // namespace
