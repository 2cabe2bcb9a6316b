// Runs one of the built programs in a folder, with standard input, extra
// environment settings and a time limit, and collects what it wrote.
// A run may also limit the size of the files the program writes and send
// it a signal once it has written a given file.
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
  // Standard input stays open after `input` until the program ends (a pipe
  // the test holds), so that a read past it waits.
  bool inputStaysOpen = false;
  // The limit on the size of each file the program writes, in bytes
  // (0: no limit); standard output and error count too.
  long long fileSizeLimit = 0;
  // A signal sent (once) as soon as the file `signalWhenWritten`, a path
  // in the folder, holds something, or with no file named, as soon as the
  // program has read all of an input that stays open; 0 sends none.
  int signal = 0;
  std::string signalWhenWritten;
  std::size_t addressSpaceLimit = 0;  // bytes; 0: no limit
  int timeoutSeconds = 20;
};

struct ProgramResult {
  bool timedOut = false;
  bool signalSent = false;
  int exitCode = -1;
  int signal = 0;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs in `folder` with KAVRIN_GRAPHICS=none, no display and the signals'
// default actions, and kills the program (its whole process group) after
// its time limit; `scratch` is a folder for the captured streams.
ProgramResult runProgram(const ProgramRun& run, const std::filesystem::path& folder,
                         const std::filesystem::path& scratch);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace kvn::test_support
