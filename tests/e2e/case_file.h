// End-to-end cases as data: a case file holds one or more cases, each a
// list of files to create, program runs with their input and expected
// output, and files expected afterwards. See tests/e2e/README.md.
#pragma once

#include <string>
#include <vector>

namespace kvn::e2e {

// A file of a case: created before the runs, or expected after them.
struct FileEntry {
  std::string name;
  std::string content;  // bytes
};

// One run of a program in a case, with its input and what it must give.
struct RunStep {
  std::string program;  // "kavrin" or "qel"
  std::vector<std::string> args;
  std::vector<std::string> env;  // NAME=VALUE
  std::string stdinText;
  bool checkStdout = false;
  std::string expectedStdout;
  bool checkStderr = false;
  std::string expectedStderr;
  int expectedExit = 0;
};

struct Case {
  std::string name;      // file stem + case title
  std::string location;  // file:line of the case header
  std::vector<FileEntry> files;
  std::vector<std::pair<std::string, std::string>> copies;  // repository path, name
  std::vector<RunStep> runs;
  bool checkTrace = false;
  std::string expectedTrace;
  std::vector<FileEntry> expectedFiles;
  std::vector<std::string> absentFiles;
};

// Parses a case file; on a malformed file returns the cases read so far
// and sets `problem`.
std::vector<Case> parseCaseFile(const std::string& path, const std::string& displayName, std::string& problem);

std::vector<std::string> splitArguments(const std::string& line);
std::string bytesFromHex(const std::string& hex, bool& ok);

}  // namespace kvn::e2e
