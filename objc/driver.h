// The qel run: command line, banner, the two passes over the source, the
// code generator, the closing lines.
#pragma once

#include <string>
#include <vector>

namespace kvn::qel {

// The usage text (one item per line, as written).
const std::vector<std::string>& usageText();

// Compiles as the command line `args` (without the program name) says and
// returns the exit code: 0 normal end, 1 usage text, 2 source or module
// file that cannot be opened, 40 output file argument with an extension,
// 100 and 255 source errors, 200 host language without a generator, 254
// generator error.
int runQel(const std::vector<std::string>& args);

}  // namespace kvn::qel
