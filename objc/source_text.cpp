#include "objc/source_text.h"

#include <cstdio>

namespace kvn::qel {
namespace {

bool readAll(std::FILE* f, std::string& out) {
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  return !std::ferror(f);
}

}  // namespace

bool SourceText::load(const std::string& path) {
  text_.clear();
  position_ = 0;
  if (path.empty()) return readAll(stdin, text_);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool ok = readAll(f, text_);
  std::fclose(f);
  if (!ok) text_.clear();
  return ok;
}

void SourceText::readLine(std::string& line) {
  std::size_t end = text_.find('\n', position_);
  const std::size_t next = end == std::string::npos ? text_.size() : end + 1;
  if (end == std::string::npos) end = text_.size();
  if (end > position_ && text_[end - 1] == '\r' && end < text_.size()) --end;
  const std::size_t length = end - position_ < kMaxLineLength ? end - position_ : kMaxLineLength;
  line.assign(text_, position_, length);
  position_ = next;
}

}  // namespace kvn::qel
