// The output file of a file-writing graphics driver (gif:, png:, trace:).
//
// The file is created when graphics start, with its path made absolute
// then: a script's chdir does not move it. A new file, or one that
// replaces a regular file, is written under a temporary name in the same
// folder and renamed over the path when it is complete, so a recording
// that fails never leaves a cut file over an earlier good one. Any other
// file (a device such as /dev/null, a pipe) is written in place.
#pragma once

#include <cstdio>
#include <string>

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
  std::FILE* stream() const { return stream_; }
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
  void removeTemporary();

  std::string path_;       // as given, for the texts
  std::string target_;     // absolute: the file put in place at finish
  std::string temporary_;  // empty when the file is written in place
  std::FILE* stream_ = nullptr;
  bool failed_ = false;
  std::string failure_;
};

}  // namespace kvn
