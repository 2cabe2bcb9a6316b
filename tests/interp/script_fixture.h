// An interpreter for tests: scripts come from strings, and an error report
// is recorded and unwinds the run instead of ending the program.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "interp/interpreter.h"

namespace kvn::testing {

struct ReportedError {
  std::string message;
  std::int32_t line = 0;
  int offset = 0;
};

class RecordingInterpreter : public Interpreter {
 public:
  void error(std::string_view message) override {
    if (errorFlag) return;
    errorFlag = true;
    reported = ReportedError{std::string(message), scanner().lineNumber, scanner().linePos};
  }
  ReportedError reported;
};

// Writes the script to a file of its own and loads it.
inline void loadText(Interpreter& interpreter, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("kvn_test_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".kvn");
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  interpreter.loadScript(path.string());
  std::filesystem::remove(path);
}

}  // namespace kvn::testing
