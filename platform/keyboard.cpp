#include "platform/keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace kvn {

int readKeyFromStdin() {
  std::fflush(stdout);
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  const int c = std::fgetc(stdin);
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return c == EOF ? -1 : c;
}

}  // namespace kvn
