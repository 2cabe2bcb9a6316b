// The output file of a file-writing graphics driver (gif:, png:, trace:).
//
// The file is created when graphics start, with its path made absolute
// then: a script's chdir does not move it. A new file, or one that
// replaces a regular file, is a ReplacingFile: written under a temporary
// name in the same folder and renamed over the path when it is complete,
// so a recording that fails never leaves a cut file over an earlier good
// one. A link to a regular file is followed: the file it names is
// replaced, the link stays. Any other file (a device such as /dev/null, a
// pipe) is written in place.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/replacing_file.h"

namespace kvn {

class DriverFile {
 public:
  explicit DriverFile(std::string path) : path_(std::move(path)) {}
  // A file never finished is abandoned: its temporary is removed.
  ~DriverFile();
  DriverFile(const DriverFile&) = delete;
  DriverFile& operator=(const DriverFile&) = delete;

  // Creates the file; on failure returns false with the start failure a
  // driver reports ("Cannot create PATH").
  bool create(int& resultCode, std::string& message);
  // The open file; null before create and after finish.
  std::FILE* stream() const { return replacing_ ? replacing_->stream() : inPlace_; }
  // A write failed in a way the stream does not show (a library's own
  // error report).
  void writeFailed() { failed_ = true; }
  // Closes the file and, when every write and the close succeeded, puts it
  // at its path; otherwise the earlier file at the path stays as it was and
  // failure() says so. Does nothing when the file is not open.
  void finish();
  // "Cannot write PATH" after a finish that failed; empty otherwise.
  const std::string& failure() const { return failure_; }

 private:
  // Starts a replacing file for `target`; none when it cannot be made.
  void replace(const std::string& target);
  // Closes the file written in place; true when it and every write worked.
  bool finishInPlace();

  std::string path_;  // as given, for the texts
  std::optional<ReplacingFile> replacing_;
  std::FILE* inPlace_ = nullptr;  // the file written in place, when it is one
  bool failed_ = false;
  std::string failure_;
};

}  // namespace kvn
