/*
 * Runs a program as a child process with its standard streams tied to files in a scratch folder,
 * or its input to a pipe the parent holds open. The child sets up its folder, limits, environment
 * and signals between fork and exec, while the parent polls for its end, sends the requested
 * signal once its condition holds, and kills the process group at the deadline. The captured files
 * are read only after the child has been reaped, so they are complete as far as the child itself
 * goes.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace kvn::test_support {

namespace {
// A missing file counts as empty, so this can be polled before the program has created it.
bool holdsSomething(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

// Linux answers FIONREAD on either end of a pipe, so the parent can ask through the write end it
// holds.
bool pipeDrained(int pipeEnd) {
  int waiting = 0;
  return ioctl(pipeEnd, FIONREAD, &waiting) == 0 && waiting == 0;
}

// What the child sets up before it starts the program: the signals as a
// shell leaves them and the file-size limit.
void prepareChild(const ProgramRun& run) {
  // Ignored signals and the signal mask both survive exec; without this the program would inherit
  // them from the test runner.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE}) ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (run.fileSizeLimit > 0) {
    const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit), static_cast<rlim_t>(run.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
}

}  // namespace

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

ProgramResult runProgram(const ProgramRun& run, const fs::path& folder, const fs::path& scratch) {
  const fs::path inPath = scratch / "stdin.txt";
  const fs::path outPath = scratch / "stdout.txt";
  const fs::path errPath = scratch / "stderr.txt";
  writeFile(inPath, run.input);
  std::vector<std::string> env = run.env;
  ProgramResult result;
  int inputPipe[2] = {-1, -1};
  // Close-on-exec keeps the program from holding a write end of its own input. The copy that
  // dup2() puts on descriptor 0 stays open.
  if (run.inputStaysOpen && pipe2(inputPipe, O_CLOEXEC) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    // Paths used from here on resolve from `folder`, so a relative `scratch` or `binary` would be
    // looked up there.
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int in = run.inputStaysOpen ? inputPipe[0] : open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // A process group of its own lets the timeout reach the program's children too.
    setpgid(0, 0);
    if (run.addressSpaceLimit != 0) {
      const rlimit limit{run.addressSpaceLimit, run.addressSpaceLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("KAVRIN_GRAPHICS", "none", 1);
    prepareChild(run);
    // putenv() keeps the pointer, not a copy; `env` lives until exec replaces the process. Coming
    // after the defaults, these settings win.
    for (auto& e : env) putenv(e.data());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(run.binary.c_str()));
    for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(run.binary.c_str(), argv.data());
    _exit(127);
  }
  if (run.inputStaysOpen) {
    close(inputPipe[0]);
    // The input is smaller than a pipe holds: the write does not wait.
    const ssize_t written = write(inputPipe[1], run.input.data(), run.input.size());
    (void)written;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
  const fs::path marker = folder / run.signalWhenWritten;
  const auto readyForSignal = [&] {
    return run.signalWhenWritten.empty() ? run.inputStaysOpen && pipeDrained(inputPipe[1])
                                         : holdsSomething(marker);
  };
  int status = 0;
  while (true) {
    // Checked before the signal is sent, so a program that has already ended is not signalled.
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (run.signal != 0 && !result.signalSent && readyForSignal()) {
      kill(pid, run.signal);
      result.signalSent = true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      // Needed if the child has not reached setpgid() yet: its group does not exist then, and the
      // kill above finds nothing.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Held until now so that a read past the input waits instead of meeting end of file.
  if (run.inputStaysOpen) close(inputPipe[1]);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.output = readFile(outPath);
  result.errors = readFile(errPath);
  return result;
}

}  // namespace kvn::test_support
