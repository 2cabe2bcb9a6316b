// The I/O result codes of opening object files, in the system's DOS
// numbering: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied (also a directory and any other host error), 100 read
// past end, 101 disk write error.
#pragma once

#include <cstdio>
#include <string>

namespace kvn {

inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoPathNotFound = 3;
inline constexpr int kIoTooManyOpenFiles = 4;
inline constexpr int kIoAccessDenied = 5;
inline constexpr int kIoDiskWriteError = 101;

// Opens `path` with the fopen mode; on failure returns null and sets
// `code`. A directory is refused with 5.
std::FILE* openObjectFile(const std::string& path, const char* mode, int& code);

}  // namespace kvn
