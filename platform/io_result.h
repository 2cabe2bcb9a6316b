// I/O result codes in the DOS numbering the scripts and the object files
// see: 2 file not found, 3 path not found, 4 too many open files, 5 access
// denied (also a directory where a file is wanted and any other host
// error), 100 read past end, 101 disk write error, 102 file not assigned,
// 103 file not open, 104 not open for input, 105 not open for output, 106
// invalid numeric format.
#pragma once

#include <string_view>

namespace kvn {

namespace io_codes {
inline constexpr int ok = 0;
inline constexpr int fileNotFound = 2;
inline constexpr int pathNotFound = 3;
inline constexpr int tooManyOpenFiles = 4;
inline constexpr int accessDenied = 5;
inline constexpr int readPastEnd = 100;
inline constexpr int diskWriteError = 101;
inline constexpr int fileNotAssigned = 102;
inline constexpr int fileNotOpen = 103;
inline constexpr int notOpenForInput = 104;
inline constexpr int notOpenForOutput = 105;
inline constexpr int invalidNumericFormat = 106;
}  // namespace io_codes

// The code for a failed host operation on `path` with the given errno:
// a missing file is 2 when its folder exists, else 3.
int ioResultFromErrno(int err, std::string_view path);

}  // namespace kvn
