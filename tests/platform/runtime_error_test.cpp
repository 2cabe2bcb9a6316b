// Every run-time error a run can end with has a meaning in words for its
// location line, and the location of the innermost scope is the one used.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime_error.h"

namespace kvn {
namespace {

TEST(RuntimeError, EveryNumberARunCanEndWithHasAMeaning) {
  for (int code : {100, 101, 102, 103, 104, 105, 106, 200, 201, 202, 203, 205, 207, 213, 214}) {
    EXPECT_FALSE(runtimeErrorMeaning(code).empty()) << code;
  }
  EXPECT_EQ(runtimeErrorMeaning(200), "division by zero");
  EXPECT_EQ(runtimeErrorMeaning(203), "out of memory");
  EXPECT_TRUE(runtimeErrorMeaning(0).empty());
}

TEST(RuntimeError, TheLocationLineNamesTheInnermostPlace) {
  const FaultLocationScope outer([] { return std::string("demo.kvn"); });
  {
    const FaultLocationScope inner([] { return std::string("demo.kvn:12:9"); });
    EXPECT_EXIT(runtimeError(200), testing::ExitedWithCode(200),
                "^demo\\.kvn:12:9: run-time error 200: division by zero\n$");
  }
  EXPECT_EXIT(runtimeError(203), testing::ExitedWithCode(203), "^demo\\.kvn: run-time error 203: out of memory\n$");
}

}  // namespace
}  // namespace kvn
