// The script reference lists every numbered error message exactly as the
// interpreter writes it.
#include <gtest/gtest.h>

#include <filesystem>

#include "interp/error_messages.h"
#include "support/program_run.h"

namespace kvn::docs {

using namespace test_support;
namespace {

TEST(ScriptReference, ListsEveryErrorMessageVerbatim) {
  const std::string doc = readFile(std::filesystem::path(SOURCE_DIR) / "docs/script-language.md");
  ASSERT_FALSE(doc.empty());
  // The reference shows the messages that carry a text with these samples.
  auto sample = [](int number) -> std::string {
    switch (number) {
      case 1: return "MAIN";
      case 3: case 4: return "NAME";
      case 15: return "X";
      case 22: return ")";
      default: return "";
    }
  };
  const int count = static_cast<int>(ScriptError::count);
  for (int number = 1; number < count; ++number) {
    const std::string row = "| " + std::to_string(number) + " | `" + errorMessage(number, sample(number)) + "` |";
    EXPECT_NE(doc.find(row), std::string::npos) << "missing table row: " << row;
  }
  EXPECT_NE(doc.find("| other | `" + errorMessage(count, "") + "` |"), std::string::npos);
}

}  // namespace
}  // namespace kvn::docs
