#include "platform/driver_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/graphics.h"

namespace kvn {
namespace {

namespace fs = std::filesystem;

// Opens a new file named after `target` in its folder, for writing; null
// when none can be created there. Sets `name` to the name used.
std::FILE* openTemporary(const fs::path& target, std::string& name) {
  const std::string stem = (target.parent_path() / ("." + target.filename().string())).string() +
                           "." + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if (std::FILE* stream = ::fdopen(fd, "wb")) return stream;
    ::close(fd);
    ::unlink(name.c_str());
    break;
  }
  name.clear();
  return nullptr;
}

}  // namespace

DriverFile::~DriverFile() {
  if (stream_) std::fclose(stream_);
  removeTemporary();
}

void DriverFile::removeTemporary() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool DriverFile::create(int& resultCode, std::string& message) {
  std::error_code error;
  fs::path target = fs::absolute(path_, error);
  if (!error) {
    const fs::file_status status = fs::status(target, error);
    if (fs::is_regular_file(status)) {
      // A link is followed: the file it names is replaced, the link stays.
      // An existing file that may not be written is not replaced either.
      fs::path resolved = fs::canonical(target, error);
      if (!error) target = std::move(resolved);
      target_ = target.string();
      if (::access(target_.c_str(), W_OK) == 0) stream_ = openTemporary(target, temporary_);
    } else {
      target_ = target.string();
      if (!fs::exists(status)) stream_ = openTemporary(target, temporary_);
    }
    // A device, or a folder where no new file can be made: the file is
    // written in place.
    if (!stream_) stream_ = std::fopen(target_.c_str(), "wb");
  }
  if (stream_) return true;
  resultCode = graphics_results::cannotCreate;
  message = "Cannot create " + path_;
  return false;
}

void DriverFile::finish() {
  if (!stream_) return;
  const bool written = !std::ferror(stream_) && !failed_;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (written && closed &&
      (temporary_.empty() || ::rename(temporary_.c_str(), target_.c_str()) == 0)) {
    temporary_.clear();
    return;
  }
  removeTemporary();
  failure_ = "Cannot write " + path_;
}

}  // namespace kvn
