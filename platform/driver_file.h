// The output file of a file-writing graphics driver.
#pragma once

#include <cstdio>
#include <string>

namespace kvn {

// Creates `path` with the fopen mode; on failure returns null with the
// start failure a driver reports (graphics I/O error, "Cannot create PATH").
std::FILE* createDriverFile(const std::string& path, const char* mode, int& resultCode,
                            std::string& message);

}  // namespace kvn
