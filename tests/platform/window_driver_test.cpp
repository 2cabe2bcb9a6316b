// The window driver under a virtual display (Xvfb), with keys sent by
// xdotool. Skipped when the build has no window support or the tools are
// missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/exit_actions.h"
#include "platform/graphics.h"
#include "platform/graphics_driver_list.h"
#include "test_files.h"

#ifdef KAVRIN_HAVE_SDL2
#include <SDL.h>
#endif

// POSIX leaves it to the program to declare this. spawn() passes it on, so the tools it starts see
// the DISPLAY that SetUp() has set.
extern char** environ;

namespace kvn {
namespace {

#ifdef KAVRIN_HAVE_SDL2

// Tries each PATH folder in turn. For "/bin:/usr/bin" (13 characters) the first pass covers 0 to 4
// and the second 5 to 13; `from` is then 14, past the size, and the loop ends.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  std::size_t from = 0;
  while (from <= dirs.size()) {
    // After the last colon find() gives npos; the minimum turns that into the end of the string,
    // so the last folder is tried too.
    const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(from, colon - from)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    from = colon + 1;
  }
  return false;
}

// Starts a program without waiting for it, its output discarded. Returns -1 if it could not be
// started; otherwise the caller has to reap the process, as waitExitCode() does.
pid_t spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Blocks until the process ends. A failed spawn (-1) and a death by signal both give -1, so
// neither can pass for exit code 0.
int waitExitCode(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs xdotool with the arguments and returns its exit code.
int xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  return waitExitCode(spawn(args));
}

// A virtual display of our own, on a display number Xvfb picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    // A plain pipe() leaves its ends open across exec, so Xvfb can write to the descriptor whose
    // number it is given.
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    owner_ = getpid();
    pid_ = spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    // With our copy of the write end closed, an Xvfb that dies early gives end of file at once
    // instead of a 15-second wait.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&p, 1, 15000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  // A death test's child that calls std::exit() also runs the destructors of static objects;
  // without the owner check it would kill the display the parent still uses.
  ~VirtualDisplay() {
    if (pid_ > 0 && getpid() == owner_) {  // not in a forked child
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return display_; }

 private:
  pid_t owner_ = -1;
  pid_t pid_ = -1;
  std::string display_;
};

class WindowDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    // One display for the whole test program: the window driver keeps its
    // display connection until the process ends.
    static VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    // Either of these could steer SDL away from the X display set above.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    alarm(60);  // a key wait that never ends fails the test
  }
  void TearDown() override { alarm(0); }

  // Asks the X server from a separate process, so the answer does not rest on the driver's own
  // state.
  static bool windowExists() { return xdotool({"search", "--name", "^kavrin$"}) == 0; }
};

TEST_F(WindowDriver, OpensAtTheFirstLineAndAKeyEndsTheWait) {
  EXPECT_EQ(defaultDriverList(), std::vector<std::string>{"window"});
  GraphicsDevice device;
  device.start("window");
  ASSERT_EQ(device.resultCode(), 0);
  device.setColour(14);
  EXPECT_FALSE(windowExists());   // a colour alone opens nothing
  device.line(0, 0, 639, 479);
  EXPECT_TRUE(windowExists());
  device.setColour(0);            // a frame
  device.line(0, 0, 639, 479);
  device.setColour(10);
  device.line(0, 479, 639, 0);

  // Started before the wait because waitForKey() blocks this thread. The first --sync makes
  // xdotool wait until the window is found.
  const pid_t keyPress = spawn({"xdotool", "search", "--sync", "--name", "^kavrin$", "windowfocus",
                                "--sync", "key", "space"});
  device.waitForKey();
  // Reaps xdotool and shows that the key press itself succeeded.
  EXPECT_EQ(waitExitCode(keyPress), 0);
  device.close();
  EXPECT_FALSE(windowExists());
}

TEST_F(WindowDriver, ClosingTheWindowEndsTheProgramAfterLeavingGraphics) {
  testing::TempFolder dir;
  const std::string trace = dir.file("trace.txt");
  EXPECT_EXIT(
      {
        graphics().start(("window,trace:" + trace).c_str());
        pushExitAction([] { graphics().close(); });
        graphics().line(1, 1, 100, 100);
        // What the window system's close request becomes.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&event);
        graphics().waitForKey();
        std::exit(0);
      },
      ::testing::ExitedWithCode(255), "");
  // The child shares no memory with this process, so the trace file carries the evidence. Its last
  // line shows that the exit action closed graphics, and code 255 that the wait did not return to
  // the std::exit(0) after it.
  EXPECT_EQ(testing::readWholeFile(trace), "init 639 479\nline 1 1 100 100\nclose\n");
}

#endif

TEST(WindowWithoutDisplay, IsNotDetectedAndUnsetMeansNone) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(defaultDriverList(), std::vector<std::string>{"none"});
  GraphicsDevice device;
  device.start("window");
#ifdef KAVRIN_HAVE_SDL2
  EXPECT_EQ(device.resultCode(), graphics_results::noDisplay);
  EXPECT_EQ(device.errorText(device.resultCode()), "Graphics hardware not detected");
#else
  EXPECT_EQ(device.errorText(device.resultCode()), "Graphics driver window is not built in");
#endif
  // The same device starts again after its failure, and the earlier error code must not linger.
  device.start(nullptr);
  EXPECT_EQ(device.resultCode(), 0);
  device.close();
}

}  // namespace
}  // namespace kvn
