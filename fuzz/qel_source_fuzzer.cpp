// Fuzzes qel's reading of sources: each input is an object-definition
// source, compiled through both passes and the code generator, which
// writes its object and module files into the work folder. The input's
// length picks the settings, so that every kind of output is reached.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "harness_support.h"
#include "objc/driver.h"

namespace {

const std::vector<std::vector<std::string>> kSettings = {
    {"input", "/OC+"},
    {"input", "/EP+"},
    {"input", "/OC+", "/EP+", "/POmodule.txt", "/OL+"},
    {"input", "/SP", "/PO"},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kvn::fuzz::prepareProcess(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvn::fuzz::untilProgramEnd([&] {
    kvn::fuzz::writeInputFile("input.3dd", data, size);
    kvn::qel::runQel(kSettings[size % kSettings.size()]);
  });
  return 0;
}
