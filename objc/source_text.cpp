/*
 * Cuts text into lines once, while it is read, and hands them out from one buffer. load feeds
 * blocks to take, which tracks the open line across blocks; finish closes it, and readLine then
 * walks the buffer.
 */
#include "objc/source_text.h"
#include "platform/limits.h"

#include <cstdio>

namespace kvn::qel {

SourceText::SourceText(std::string_view text) {
  take(text);
  finish();
}

bool SourceText::load(const std::string& path) {
  lines_.clear();
  position_ = 0;
  lineLength_ = 0;
  lineBegun_ = crPending_ = false;
  std::FILE* f = path.empty() ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) take({buffer, n});
  const bool ok = !std::ferror(f);
  if (f != stdin) std::fclose(f);
  if (!ok) {
    lines_.clear();
    return false;
  }
  finish();
  return true;
}

void SourceText::take(std::string_view piece) {
  for (const char c : piece) {
    // The flag outlives a block, so a CR at its end still meets an LF in the next; a CR without LF
    // is kept as a character.
    if (crPending_) {
      crPending_ = false;
      if (c == '\n') {
        endLine();
        continue;
      }
      keep('\r');
    }
    lineBegun_ = true;
    if (c == '\n') {
      endLine();
    } else if (c == '\r') {
      crPending_ = true;
    } else {
      keep(c);
    }
  }
}

void SourceText::finish() {
  if (crPending_) keep('\r');
  crPending_ = false;
  if (lineBegun_) endLine();
}

void SourceText::keep(char c) {
  // The length counts on past the limit, but nothing more is stored.
  if (lineLength_++ < limits::lineLength) lines_.push_back(c);
}

void SourceText::endLine() {
  lines_.push_back('\n');
  lineLength_ = 0;
  lineBegun_ = false;
}

void SourceText::readLine(std::string& line) {
  if (atEnd()) {
    line.clear();
    return;
  }
  // An LF is always found, since endLine puts one behind every stored line.
  const std::size_t end = lines_.find('\n', position_);
  line.assign(lines_, position_, end - position_);
  position_ = end + 1;
}

}  // namespace kvn::qel
