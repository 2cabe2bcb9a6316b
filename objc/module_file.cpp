/*
 * Writes module text to a named file or to standard output, keeping the first failure in ok_ until
 * close reports it.
 */
#include "objc/module_file.h"

namespace kvn::qel {

ModuleFile::~ModuleFile() { close(); }

bool ModuleFile::open() {
  if (file_) return true;
  file_ = name_.empty() ? stdout : std::fopen(name_.c_str(), "w");
  return file_ != nullptr;
}

bool ModuleFile::writeLine(std::string_view line) {
  if (!file_) return false;
  if (!line.empty()) ok_ = ok_ && std::fwrite(line.data(), 1, line.size(), file_) == line.size();
  ok_ = ok_ && std::fputc('\n', file_) != EOF;
  return ok_;
}

bool ModuleFile::close() {
  if (!file_) return ok_;
  if (file_ == stdout) {
    // The flush comes first in the condition, so it runs even after an earlier failure. Standard
    // output itself stays open.
    ok_ = std::fflush(stdout) == 0 && ok_;
  } else {
    ok_ = std::fclose(file_) == 0 && ok_;
  }
  file_ = nullptr;
  return ok_;
}

}  // namespace kvn::qel
