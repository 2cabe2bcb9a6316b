// The directory functions of the calendar and directory module. Failures
// are result codes in the DOS numbering, never errors of the run.
#pragma once

namespace kvn {

struct LibraryContext;

// The I/O result code of a failed directory operation's errno: 3 for a
// missing directory or folder in the path, 4 for too many open files, 5
// for everything else (existing or non-empty directory, access denied).
int directoryResultCode(int hostError);

namespace builtin {
void chdir(LibraryContext& context);   // BYTE chdir(STRING path)
void getdir(LibraryContext& context);  // STRING getdir(BYTE drive)
void mkdir(LibraryContext& context);   // BYTE mkdir(STRING path)
void rmdir(LibraryContext& context);   // BYTE rmDir(STRING path)
}  // namespace builtin

}  // namespace kvn
