/*
 * Maps a host errno to a DOS-style code, looking at the path's folder when the errno alone cannot
 * tell a missing file from a missing folder.
 */
#include "platform/io_result.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace kvn {
namespace {

bool folderOfExists(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return true;
  // For "/a.txt" the slash itself is kept, since cutting before it would leave an empty folder
  // name.
  std::string folder(path.substr(0, slash == 0 ? 1 : slash));
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int ioResultFromErrno(int err, std::string_view path) {
  switch (err) {
    case ENOENT:
      return folderOfExists(path) ? io_codes::fileNotFound : io_codes::pathNotFound;
    case ENOTDIR:
      return io_codes::pathNotFound;
    case EMFILE:
    case ENFILE:
      return io_codes::tooManyOpenFiles;
    default:
      return io_codes::accessDenied;
  }
}

}  // namespace kvn
