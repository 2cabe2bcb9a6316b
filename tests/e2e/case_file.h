// End-to-end cases as data: a case file holds one or more cases, each a
// list of files to create, program runs with their input and expected
// output, and files expected afterwards. See tests/e2e/README.md.
#pragma once

#include <string>
#include <vector>

namespace kvn::e2e {

struct FileSpec {
  std::string name;
  std::string content;  // bytes
};

struct RunSpec {
  std::string program;  // "kavrin" or "qel"
  std::vector<std::string> args;
  std::vector<std::string> env;  // NAME=VALUE
  std::string stdinText;
  bool checkStdout = false;
  std::string expectedStdout;
  int expectedExit = 0;
};

struct Case {
  std::string name;      // file stem + case title
  std::string location;  // file:line of the case header
  std::vector<FileSpec> files;
  std::vector<std::pair<std::string, std::string>> copies;  // repository path, name
  std::vector<RunSpec> runs;
  bool checkTrace = false;
  std::string expectedTrace;
  std::vector<FileSpec> expectedFiles;
  std::vector<std::string> absentFiles;
};

// Parses a case file; on a malformed file returns the cases read so far
// and sets `problem`.
std::vector<Case> parseCaseFile(const std::string& path, const std::string& displayName, std::string& problem);

std::vector<std::string> splitArguments(const std::string& line);
std::string bytesFromHex(const std::string& hex, bool& ok);

}  // namespace kvn::e2e
