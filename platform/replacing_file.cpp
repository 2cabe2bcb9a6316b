#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kvn {
namespace {

constexpr int kNameAttempts = 100;

// A name beside `path` that no file has: ".NAME.PID-N.tmp" in its folder.
std::string temporaryNameFor(const std::string& path, int attempt) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
         ".tmp";
}

// Gives `from` the name `to`. When a file of that name exists, the two
// names are exchanged and the old file is then removed under the
// temporary name: the name stays on a complete file throughout, and the
// file system does not write the new file out at once as it does for a
// rename over an existing file (which makes replacing thousands of files
// ten times slower).
bool moveOver(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    // A folder took the name after the file was created: it gets it back.
    ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::create() {
  abandon();
  if (path_.empty() || isFolder(path_)) return false;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = temporaryNameFor(path_, attempt);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
      ::close(fd);
      ::unlink(name.c_str());
      return false;
    }
    temporaryPath_ = name;
    return true;
  }
  return false;
}

bool ReplacingFile::commit() {
  if (stream_ == nullptr) return false;
  const bool written = std::ferror(stream_) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written || !closed || !moveOver(temporaryPath_, path_)) {
    abandon();
    return false;
  }
  temporaryPath_.clear();
  return true;
}

void ReplacingFile::abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
}

}  // namespace kvn
