// A script that needs more memory than the process may have ends with
// run-time error 203, not with an abort, and says where on standard error.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(OutOfMemory, EndsWithRuntimeError203) {
#ifdef KAVRIN_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  char dirTemplate[] = "/tmp/kvn-oom-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::filesystem::path dir = dirTemplate;
  {
    std::ofstream script(dir / "grow.kvn");
    script << "PROCEDURE MAIN\n"
              "  VAR p : PCHAR = \"0123456789abcdef\" ENDVAR\n"
              "  WRITELN(\"growing\")\n"
              "  WHILE TRUE\n"
              "    p := p + p\n"
              "  WEND\n"
              "ENDPROC\n";
  }
  const std::string out = (dir / "out.txt").string();
  const std::string err = (dir / "err.txt").string();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!std::freopen(out.c_str(), "w", stdout)) _exit(126);
    if (!std::freopen(err.c_str(), "w", stderr)) _exit(126);
    if (!std::freopen("/dev/null", "r", stdin)) _exit(126);
    rlimit limit{1536UL << 20, 1536UL << 20};  // room for the large stack's reservation, not for the string
    setrlimit(RLIMIT_AS, &limit);
    setenv("KAVRIN_GRAPHICS", "none", 1);
    execl(KAVRIN_BIN, KAVRIN_BIN, "grow", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::ifstream result(out);
  const std::string text((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal; output:\n" << text;
  EXPECT_EQ(WEXITSTATUS(status), 203) << text;
  EXPECT_EQ(text, "growing\nRuntime error 203\n");
  // The location line names the script line that ran out of memory.
  std::ifstream errors(err);
  const std::string location((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(std::regex_match(location, std::regex("grow\\.kvn:5:[0-9]+: run-time error 203: out of memory\n")))
      << location;
  std::filesystem::remove_all(dir);
#endif
}

}  // namespace
