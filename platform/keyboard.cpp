#include "platform/keyboard.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kvn {
namespace {

// A terminal on standard input in raw mode (no line editing, no echo)
// for as long as this lives; nothing when the input is no terminal. The
// settings are changed and restored through a descriptor of its own: a
// stop signal may put another input in the place of standard input
// during a wait.
class RawTerminal {
 public:
  RawTerminal() {
    terminal_ = isatty(STDIN_FILENO) ? dup(STDIN_FILENO) : -1;
    if (terminal_ >= 0 && tcgetattr(terminal_, &saved_) != 0) {
      close(terminal_);
      terminal_ = -1;
    }
    if (terminal_ < 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(terminal_, TCSANOW, &raw);
  }
  ~RawTerminal() {
    if (terminal_ < 0) return;
    tcsetattr(terminal_, TCSANOW, &saved_);
    close(terminal_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  termios saved_{};
  int terminal_ = -1;
};

}  // namespace

int readKeyFromStdin() {
  std::fflush(stdout);
  const RawTerminal raw;
  const int c = std::fgetc(stdin);
  return c == EOF ? -1 : c;
}

bool keyWaitingOnStdin() {
  std::fflush(stdout);
  const RawTerminal raw;
  // A read that does not wait: the console's buffer first, then the
  // input itself; a byte found is put back for the next read.
  const int input = fileno(stdin);
  const int flags = fcntl(input, F_GETFL);
  if (flags >= 0) fcntl(input, F_SETFL, flags | O_NONBLOCK);
  errno = 0;
  const int c = std::fgetc(stdin);
  const bool nothingYet = c == EOF && std::ferror(stdin) && (errno == EAGAIN || errno == EWOULDBLOCK);
  if (flags >= 0) fcntl(input, F_SETFL, flags);
  if (nothingYet) {
    std::clearerr(stdin);
    return false;
  }
  if (c != EOF) std::ungetc(c, stdin);
  return true;
}

}  // namespace kvn
