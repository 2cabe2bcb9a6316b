#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "lang/arithmetic.h"
#include "lang/value_storage.h"

namespace kvn {
namespace {

TEST(ValueStorage, IntegerStoresTruncateTowardZeroAndWrap) {
  struct Row {
    ValueType type;
    double stored;
    double readBack;
  };
  const Row rows[] = {
      {ValueType::integer, 2.9, 2},         {ValueType::integer, -2.9, -2},
      {ValueType::integer, 40000, -25536},  {ValueType::word, -1, 65535},
      {ValueType::byte, 300, 44},           {ValueType::byte, -1, 255},
      {ValueType::longint, -2147483648.0, -2147483648.0},
      {ValueType::real, 0.5, 0.5},
  };
  for (const Row& row : rows) {
    void* storage = newStorage(row.type, nullptr);
    storeNumber(row.type, storage, row.stored);
    EXPECT_EQ(readNumber(row.type, storage), row.readBack) << static_cast<int>(row.type) << " " << row.stored;
    releaseStorage(row.type, storage);
  }
}

TEST(ValueStorage, StringStoreKeepsTheBytesBeyondTheNewLength) {
  auto* s = static_cast<std::uint8_t*>(newStorage(ValueType::string, nullptr));
  EXPECT_EQ(s[0], 0);
  storeStringBytes(s, "abcdef");
  storeStringBytes(s, "xy");
  EXPECT_EQ(stringBytesView(s), "xy");
  EXPECT_EQ(s[4], 'd');
  storeStringBytes(s, std::string(300, 'z'));
  EXPECT_EQ(s[0], 255);
  releaseStorage(ValueType::string, s);
}

TEST(ValueStorage, ReferenceTypes) {
  EXPECT_TRUE(referenceTypesMatch(ValueType::integer, ValueType::word));
  EXPECT_TRUE(referenceTypesMatch(ValueType::word, ValueType::integer));
  EXPECT_TRUE(referenceTypesMatch(ValueType::string, ValueType::string));
  EXPECT_FALSE(referenceTypesMatch(ValueType::string, ValueType::character));
  EXPECT_FALSE(referenceTypesMatch(ValueType::real, ValueType::integer));
  EXPECT_FALSE(referenceTypesMatch(ValueType::longint, ValueType::integer));
}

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
