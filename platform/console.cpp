/*
 * Sends program output to stdout, whose buffer consoleFlush empties, and diagnostics to stderr,
 * flushed after each line; empty text skips fwrite, so a null data pointer is never passed.
 */
#include "platform/console.h"

#include <cstdio>

namespace kvn {

void consoleWrite(std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

void consoleWriteLine(std::string_view text) {
  consoleWrite(text);
  std::fputc('\n', stdout);
}

void consoleFlush() { std::fflush(stdout); }

bool consoleFailed() { return std::ferror(stdout) != 0; }

void diagnosticWriteLine(std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace kvn
