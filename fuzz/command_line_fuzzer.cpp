// Fuzzes the command lines and option files of both programs. An input is
// the words of a command line, one a line, then optionally a NUL and the
// text of the option file "opts" (named on the command line as "@opts").
// The work folder also holds a small script and a small source, so that
// file names on the command line can name something. The words go to
// kavrin's command-line reading and to a whole qel run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness_support.h"
#include "interp/command_line.h"
#include "objc/driver.h"

namespace {

constexpr std::string_view kScript = "PROCEDURE MAIN\nENDPROC\n";
constexpr std::string_view kSource = "SIMPLEOBJECT tri POINT 1 0 0 0 POINT 2 1 0 0 LINE 1 2\n";

std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

void writeText(const std::string& name, std::string_view text) {
  kvn::fuzz::writeInputFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kvn::fuzz::prepareProcess(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::vector<std::string> words = splitWords(input.substr(0, nul));
  auto prepareFolder = [&] {
    writeText("s.kvn", kScript);
    writeText("s.3dd", kSource);
    if (nul != std::string_view::npos) writeText("opts", input.substr(nul + 1));
  };
  kvn::fuzz::untilProgramEnd([&] {
    prepareFolder();
    kvn::parseCommandLine(words);
  });
  kvn::fuzz::untilProgramEnd([&] {
    prepareFolder();
    kvn::qel::runQel(words);
  });
  return 0;
}
