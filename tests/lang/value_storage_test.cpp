/*
 * Tests the typed cells that hold a script's values, and the arithmetic on them. A cell either
 * owns storage from allocate() or refers to storage held elsewhere, and release() must tell the
 * two apart. The remaining tests cover the conversions made when storing, the types that may share
 * storage by reference, and the results and exit codes of the arithmetic functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "lang/arithmetic.h"
#include "lang/stored_value.h"
#include "lang/value_storage.h"

namespace kvn {
namespace {

// The fraction is dropped first, then the value wraps to the width of the type: 40000 - 65536 =
// -25536 for an INTEGER and 300 - 256 = 44 for a BYTE.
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
    StoredValue value = StoredValue::allocate(row.type, nullptr);
    value.storeNumber(row.stored);
    EXPECT_EQ(value.number(), row.readBack) << static_cast<int>(row.type) << " " << row.stored;
    value.release();
  }
}

TEST(ValueStorage, StringStoreKeepsTheBytesBeyondTheNewLength) {
  StoredValue value = StoredValue::allocate(ValueType::string, nullptr);
  // Byte 0 holds the length and the text starts at byte 1, so s[4] below is the fourth character
  // of "abcdef". One length byte also limits a string to 255 characters, which cuts the 300 given.
  std::uint8_t* s = value.stringBytes();
  EXPECT_EQ(s[0], 0);
  storeStringBytes(s, "abcdef");
  storeStringBytes(s, "xy");
  EXPECT_EQ(stringBytesView(s), "xy");
  EXPECT_EQ(s[4], 'd');
  storeStringBytes(s, std::string(300, 'z'));
  EXPECT_EQ(s[0], 255);
  EXPECT_EQ(value.stringText(), std::string(255, 'z'));
  value.release();
}

// Only allocated storage is owned; a reference (a by-reference parameter,
// an argument temporary) is forgotten by release(), never freed: the
// sanitizer build sees a double free or a leak here.
TEST(StoredValue, ReleaseFreesOwnedStorageOnceAndReferencesNever) {
  StoredValue word = StoredValue::allocate(ValueType::word, nullptr);
  EXPECT_TRUE(word.owned());
  word.word() = 65535;
  // Both handles view the same 16 bits: 65535 read as a signed number is -1.
  StoredValue asInteger(ValueType::integer, word.address());
  EXPECT_FALSE(asInteger.owned());
  EXPECT_EQ(asInteger.number(), -1);  // an INTEGER parameter over a WORD variable
  StoredValue reference = word.reference();
  EXPECT_FALSE(reference.owned());
  reference.release();
  EXPECT_EQ(reference.address(), nullptr);
  EXPECT_EQ(word.word(), 65535);
  word.release();
  EXPECT_EQ(word.address(), nullptr);
  EXPECT_FALSE(word.owned());
  word.release();  // an empty handle: nothing to free

  std::int16_t temporary = 5;
  StoredValue argument(ValueType::integer, &temporary);
  argument.release();
  EXPECT_EQ(temporary, 5);
}

// A reference writes straight into the caller's storage. INTEGER and WORD share a 16-bit layout
// and may stand for each other; other differing pairs tested here are refused.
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
  // The result takes the sign of the left operand, and operands lose their fraction first: 7.9
  // counts as 7, which leaves 1.
  EXPECT_EQ(remainderOf(-7, 3), -1);
  EXPECT_EQ(remainderOf(7.9, 3), 1);
  // In 32-bit C++ integers this remainder is undefined, because the quotient 2147483648 does not
  // fit.
  EXPECT_EQ(remainderOf(-2147483648.0, -1), 0);
  EXPECT_EQ(negateReal(0.0), 0.0);
  EXPECT_FALSE(std::signbit(negateReal(0.0)));
  EXPECT_EQ(addReals(0.1, 0.2), toReal6(0.1 + 0.2));
}

// Each statement runs in a child process, since it ends the program. Code 200 is division by zero,
// and the divisor 0.5 truncates to 0; 205 is overflow, as 1e60 is beyond the range; 207 is an
// invalid operation, such as a root of -8 or 3e9 as a LONGINT.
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
