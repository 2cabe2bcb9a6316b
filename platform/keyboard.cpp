#include "platform/keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace kvn {

int readKeyFromStdin() {
  std::fflush(stdout);
  // The terminal's settings are changed and restored through a descriptor
  // of its own: a stop signal may put another input in the place of
  // standard input during the wait.
  termios saved{};
  int terminal = isatty(STDIN_FILENO) ? dup(STDIN_FILENO) : -1;
  if (terminal >= 0 && tcgetattr(terminal, &saved) != 0) {
    close(terminal);
    terminal = -1;
  }
  if (terminal >= 0) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(terminal, TCSANOW, &raw);
  }
  const int c = std::fgetc(stdin);
  if (terminal >= 0) {
    tcsetattr(terminal, TCSANOW, &saved);
    close(terminal);
  }
  return c == EOF ? -1 : c;
}

}  // namespace kvn
