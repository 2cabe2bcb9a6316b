// A file that replaces another: it is written under a temporary name in the
// folder of its final name and renamed over that name only when it is
// complete and closed. Until then the file it replaces stays untouched; a
// failed or abandoned write removes the temporary file and leaves the old
// file as it was. A symbolic link at the final name is itself replaced,
// never written through.
#pragma once

#include <cstdio>
#include <string>

namespace kvn {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::string path) : path_(std::move(path)) {}
  // Abandons the file unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file, with the permissions a new file gets;
  // false when it cannot be created or when the final name is a folder.
  bool create();
  // The temporary file, open for writing in binary.
  std::FILE* stream() const { return stream_; }
  const std::string& temporaryPath() const { return temporaryPath_; }
  // Closes the temporary file and renames it to the final name; false when
  // its data could not be written out or the rename failed (the temporary
  // file is then removed).
  bool commit();
  // Closes and removes the temporary file.
  void abandon();

 private:
  std::string path_;
  std::string temporaryPath_;
  std::FILE* stream_ = nullptr;
};

}  // namespace kvn
