/*
 * Opens object files with fopen and turns the errno of a failure into a DOS-style result code.
 */
#include "engine3d/io_result.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace kvn {
namespace {

bool isDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int codeOfError(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      // For "a/b.3d2" the code is 2 when folder a exists and 3 when it does not; a bare "b.3d2"
      // has no parent and gives 2.
      const std::filesystem::path parent = std::filesystem::path(path).parent_path();
      return parent.empty() || isDirectory(parent.string()) ? kIoFileNotFound : kIoPathNotFound;
    }
    case ENOTDIR:
      return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    default:
      return kIoAccessDenied;
  }
}

}  // namespace

std::FILE* openObjectFile(const std::string& path, const char* mode, int& code) {
  // Tested first because fopen can open a directory for reading on Linux, where only the first
  // read would fail.
  if (isDirectory(path)) {
    code = kIoAccessDenied;
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (!file) code = codeOfError(errno, path);
  return file;
}

}  // namespace kvn
