// Runs one of the built programs in a folder, with standard input, extra
// environment settings and a time limit, and collects what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvn::test_support {

struct ProgramRun {
  std::string binary;
  std::vector<std::string> args;
  std::vector<std::string> env;  // NAME=VALUE, applied after the defaults
  std::string input;
};

struct ProgramResult {
  bool timedOut = false;
  int exitCode = -1;
  int signal = 0;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs in `folder` with KAVRIN_GRAPHICS=none and no display, and kills the
// program (its whole process group) after 20 s; `scratch` is a folder for
// the captured streams.
ProgramResult runProgram(const ProgramRun& run, const std::filesystem::path& folder,
                         const std::filesystem::path& scratch);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace kvn::test_support
