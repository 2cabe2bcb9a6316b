/*
 * Checks the arithmetic on reals by its results and by its faults. The raising forms end the
 * process with a run-time error number as exit code, so they are tested in a child process; the
 * checked forms return the fault and put the result in their last argument. The same operands
 * appear in both groups, because the two forms have to agree.
 */
#include "platform/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvn {
namespace {

TEST(Arithmetic, PowerRemainderAndSign) {
  EXPECT_EQ(powerOf(-2, 2), 4);
  EXPECT_EQ(powerOf(-2, 3), -8);
  EXPECT_EQ(powerOf(0, 0), 1);
  EXPECT_EQ(powerOf(0, 3), 0);
  EXPECT_EQ(powerOf(2, -1), 0.5);
  EXPECT_EQ(remainderOf(-7, 3), -1);
  // Both operands are cut to whole numbers first: 7.9 counts as 7, and 7 % 3 is 1. In the same way
  // a divisor of 0.5 becomes 0 and is a division by zero.
  EXPECT_EQ(remainderOf(7.9, 3), 1);
  // In 32-bit integers this division overflows, so the case needs an answer of its own.
  EXPECT_EQ(remainderOf(-2147483648.0, -1), 0);
  EXPECT_EQ(negateReal(0.0), 0.0);
  // 0.0 and -0.0 compare equal, so only the sign bit shows that no negative zero came out.
  EXPECT_FALSE(std::signbit(negateReal(0.0)));
  EXPECT_EQ(addReals(0.1, 0.2), toReal6(0.1 + 0.2));
}

TEST(ArithmeticDeathTest, FaultsAreRuntimeErrors) {
  EXPECT_EXIT(divideReals(1, 0), ::testing::ExitedWithCode(200), "");
  EXPECT_EXIT(remainderOf(1, 0.5), ::testing::ExitedWithCode(200), "");
  EXPECT_EXIT(powerOf(0, -1), ::testing::ExitedWithCode(200), "");
  // 1e60 would fit a double, yet it has to be reported as an overflow.
  EXPECT_EXIT(multiplyReals(1e30, 1e30), ::testing::ExitedWithCode(205), "");
  EXPECT_EXIT(powerOf(-8, 0.5), ::testing::ExitedWithCode(207), "");
  EXPECT_EXIT(truncToLong(3e9), ::testing::ExitedWithCode(207), "");
}

// Compiled expressions stop before a fault by the checked forms and leave
// its report to the token path: both forms must name the same fault.
TEST(Arithmetic, CheckedFormsNameTheFaultsTheRaisingFormsRaise) {
  struct Case {
    const char* what;
    ArithmeticFault (*checked)(double, double, double&);
    double a, b;
    ArithmeticFault fault;
    double result;
  };
  const Case cases[] = {
      {"7 / 2", quotientChecked, 7, 2, noFault, 3.5},
      {"1 / 0", quotientChecked, 1, 0, runtime_codes::divisionByZero, 0},
      {"1e30 / 1e-30", quotientChecked, 1e30, 1e-30, runtime_codes::floatingOverflow, 0},
      {"-7 % 3", remainderChecked, -7, 3, noFault, -1},
      {"1 % 0.5", remainderChecked, 1, 0.5, runtime_codes::divisionByZero, 0},
      {"3e9 % 2", remainderChecked, 3e9, 2, runtime_codes::invalidFloatingOperation, 0},
      {"-2147483648 % -1", remainderChecked, -2147483648.0, -1, noFault, 0},
      {"-2 ^ 3", powerChecked, -2, 3, noFault, -8},
      {"0 ^ -1", powerChecked, 0, -1, runtime_codes::divisionByZero, 0},
      {"-8 ^ 0.5", powerChecked, -8, 0.5, runtime_codes::invalidFloatingOperation, 0},
      {"10 ^ 40", powerChecked, 10, 40, runtime_codes::floatingOverflow, 0},
  };
  for (const Case& c : cases) {
    double out = 0.0;
    EXPECT_EQ(c.checked(c.a, c.b, out), c.fault) << c.what;
    // After a fault the value left in out is not part of what is checked.
    if (c.fault == noFault) {
      EXPECT_EQ(out, c.result) << c.what;
    }
  }
  std::int32_t whole = 0;
  // The fraction is dropped before the range counts, so this value still becomes the smallest
  // 32-bit number.
  EXPECT_EQ(truncatedChecked(-2147483648.9, whole), noFault);
  EXPECT_EQ(whole, -2147483647 - 1);
  EXPECT_EQ(truncatedChecked(2147483648.0, whole), runtime_codes::invalidFloatingOperation);
  EXPECT_EQ(truncatedChecked(std::nan(""), whole), runtime_codes::invalidFloatingOperation);
}

}  // namespace
}  // namespace kvn
