/*
 * Chooses how a driver's output reaches its path and settles it at the end. create() tries a
 * replacing file first and falls back to opening the target directly; stream() then tells whether
 * either worked. finish() commits or abandons the replacing file, or closes the direct one, and
 * records a failure as text.
 */
#include "platform/driver_file.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/graphics.h"

namespace kvn {

namespace fs = std::filesystem;

DriverFile::~DriverFile() {
  if (inPlace_) std::fclose(inPlace_);
}

void DriverFile::replace(const std::string& target) {
  replacing_.emplace(target);
  if (!replacing_->create()) replacing_.reset();
}

bool DriverFile::create(int& resultCode, std::string& message) {
  std::error_code error;
  fs::path target = fs::absolute(path_, error);
  if (!error) {
    const fs::file_status status = fs::status(target, error);
    if (fs::is_regular_file(status)) {
      // An existing file that may not be written is not replaced.
      fs::path resolved = fs::canonical(target, error);
      if (!error) target = std::move(resolved);
      if (::access(target.c_str(), W_OK) == 0) replace(target.string());
    } else if (!fs::exists(status)) {
      replace(target.string());
    }
    // A device, or a folder where no new file can be made: the file is
    // written in place.
    if (!replacing_) inPlace_ = std::fopen(target.c_str(), "wb");
  }
  if (stream()) return true;
  resultCode = graphics_results::cannotCreate;
  message = "Cannot create " + path_;
  return false;
}

bool DriverFile::finishInPlace() {
  // The error flag is read before fclose, after which the stream is gone. The close counts too,
  // since it writes out the last buffered bytes.
  const bool written = !std::ferror(inPlace_) && !failed_;
  const bool closed = std::fclose(inPlace_) == 0;
  // Keeps the destructor from closing the file a second time.
  inPlace_ = nullptr;
  return written && closed;
}

void DriverFile::finish() {
  if (!stream()) return;
  bool done = false;
  if (replacing_) {
    if (failed_) {
      replacing_->abandon();
    } else {
      done = replacing_->commit();
    }
  } else {
    done = finishInPlace();
  }
  if (!done) failure_ = "Cannot write " + path_;
}

}  // namespace kvn
