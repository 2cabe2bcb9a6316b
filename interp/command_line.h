// kavrin's command line: `kavrin [e-options] input-file [e-options]
// [-- words...]`; the words after "--" are the script's own, which the
// system module gives it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvn {

inline constexpr std::size_t kScriptNameLimit = 80;
inline constexpr std::size_t kCommandWordLimit = 255;

// Leaves graphics mode, writes the usage text and ends with exit code 1.
[[noreturn]] void showUsage();

// An option word (or option-file line): the usage text, after the
// parameter-error line unless the second character is h or H.
[[noreturn]] void optionError(std::string_view word);

// The script file name from the command-line words (with the default
// extension when the name has no "."); any option, an unreadable option
// file, no name or a second name ends the program with the usage text.
// Words after "--" are not read.
std::string parseCommandLine(const std::vector<std::string>& words);

// The words after the first "--", as given.
std::vector<std::string> scriptArguments(const std::vector<std::string>& words);

}  // namespace kvn
