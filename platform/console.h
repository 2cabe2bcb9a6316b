// The text console: standard output, written as it comes and flushed
// before any input is read; line end LF.
#pragma once

#include <string_view>

namespace kvn {

void consoleWrite(std::string_view text);
void consoleWriteLine(std::string_view text = {});
void consoleFlush();

}  // namespace kvn
