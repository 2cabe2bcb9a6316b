// The text console: standard output, written as it comes and flushed
// before any input is read; line end LF. Standard error carries only the
// lines added for the user in the form compilers use (load-time warnings,
// the location of a run-time error).
#pragma once

#include <string_view>

namespace kvn {

void consoleWrite(std::string_view text);
void consoleWriteLine(std::string_view text = {});
void consoleFlush();
// Whether writing to the console has failed (a file past its size limit,
// a full disk, a closed output); once failed, it stays failed.
bool consoleFailed();

// One line on standard error.
void diagnosticWriteLine(std::string_view text);

}  // namespace kvn
