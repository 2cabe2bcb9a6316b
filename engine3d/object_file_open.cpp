/*
 * Turns a directory or a failed fopen into a result code; a successful open leaves code as it was.
 */
#include "engine3d/object_file_open.h"

#include <sys/stat.h>

#include <cerrno>

namespace kvn {

std::FILE* openObjectFile(const std::string& path, const char* mode, int& code) {
  struct stat st {};
  // Checked first because on Linux fopen can open a directory for reading.
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    code = io_codes::accessDenied;
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (!file) code = ioResultFromErrno(errno, path);
  return file;
}

}  // namespace kvn
