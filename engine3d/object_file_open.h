// Opening object files, with the I/O result code of a failure in the
// system's DOS numbering (platform/io_result.h).
#pragma once

#include <cstdio>
#include <string>

#include "platform/io_result.h"

namespace kvn {

// Opens `path` with the fopen mode; on failure returns null and sets
// `code`. A directory is refused with 5.
std::FILE* openObjectFile(const std::string& path, const char* mode, int& code);

}  // namespace kvn
