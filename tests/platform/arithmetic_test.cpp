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
  EXPECT_EQ(remainderOf(7.9, 3), 1);
  EXPECT_EQ(remainderOf(-2147483648.0, -1), 0);
  EXPECT_EQ(negateReal(0.0), 0.0);
  EXPECT_FALSE(std::signbit(negateReal(0.0)));
  EXPECT_EQ(addReals(0.1, 0.2), toReal6(0.1 + 0.2));
}

TEST(ArithmeticDeathTest, FaultsAreRuntimeErrors) {
  EXPECT_EXIT(divideReals(1, 0), ::testing::ExitedWithCode(200), "");
  EXPECT_EXIT(remainderOf(1, 0.5), ::testing::ExitedWithCode(200), "");
  EXPECT_EXIT(powerOf(0, -1), ::testing::ExitedWithCode(200), "");
  EXPECT_EXIT(multiplyReals(1e30, 1e30), ::testing::ExitedWithCode(205), "");
  EXPECT_EXIT(powerOf(-8, 0.5), ::testing::ExitedWithCode(207), "");
  EXPECT_EXIT(truncToLong(3e9), ::testing::ExitedWithCode(207), "");
}

}  // namespace
}  // namespace kvn
