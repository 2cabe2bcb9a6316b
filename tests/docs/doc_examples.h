// Examples kept in the reference documents, pulled out so that the test
// suite runs every one of them against the built programs.
//
// An example is announced by a marker line right before its block:
//
//   <!-- example: NAME [; key: value]... -->
//
// Keys: `file: FILE` (the next fenced block is the content of FILE),
// `run: kavrin|qel ARGS` (a run with no block of its own), `exit: N` (the
// run's expected exit code, 0 by default), `needs: OTHER` (the steps of
// the example OTHER are replayed first, in the same folder), `env:
// NAME=VALUE` (an environment setting for the run). A marker with neither
// `file` nor `run` announces a ```kvn block that is saved as NAME.kvn and
// run as `kavrin NAME.kvn`.
//
// Fenced blocks tagged ```input, ```output, ```stderr and ```trace that
// follow a run (before the next marker or another fenced block) give its
// standard input, its exact standard output, its exact standard error (a
// run without one must write nothing there) and the exact graphics trace
// it draws;
// a block tagged ```hex FILE gives the bytes of FILE after the run, as
// hexadecimal pairs (anything after a "|" on a line is a remark).
// Every ```kvn and ```3dd block must carry a marker.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kvn::docs {

struct ExampleStep {
  int line = 0;  // line of the marker in the document
  bool isRun = false;
  // A file step.
  std::string fileName;
  std::string content;
  // A run step.
  std::vector<std::string> command;  // program, then its arguments
  std::vector<std::string> env;      // NAME=VALUE
  int expectedExit = 0;
  bool hasInput = false;
  std::string input;
  bool checkOutput = false;
  std::string expectedOutput;
  bool hasErrors = false;
  std::string expectedErrors;  // standard error: empty unless a ```stderr block says
  bool checkTrace = false;
  std::string expectedTrace;
  std::vector<std::pair<std::string, std::string>> expectedFiles;  // name, bytes
};

struct DocExample {
  std::string document;  // file name of the document
  std::string name;
  int line = 0;  // line of its first marker
  std::vector<std::string> needs;
  std::vector<ExampleStep> steps;
};

// Names an example in test reports.
void PrintTo(const DocExample& example, std::ostream* os);

// Extracts the examples of one markdown text. Every violation of the rules
// above is added to `problems` as "document:line: what".
std::vector<DocExample> extractExamples(const std::string& markdown, const std::string& document,
                                        std::vector<std::string>& problems);

}  // namespace kvn::docs
