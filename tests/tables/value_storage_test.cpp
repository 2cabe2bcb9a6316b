/*
 * Checks how script values are kept in raw storage: the conversion of numbers to each type's
 * width, strings with a length byte in front, and which handles own their memory. A value from
 * allocate() owns its storage until release(), while one built over an address, or taken with
 * reference(), only points at storage that must outlive it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tables/stored_value.h"
#include "tables/value_storage.h"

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
    StoredValue value = StoredValue::allocate(row.type, nullptr);
    value.storeNumber(row.stored);
    EXPECT_EQ(value.number(), row.readBack) << static_cast<int>(row.type) << " " << row.stored;
    value.release();
  }
}

TEST(ValueStorage, StringStoreKeepsTheBytesBeyondTheNewLength) {
  StoredValue value = StoredValue::allocate(ValueType::string, nullptr);
  std::uint8_t* s = value.stringBytes();
  EXPECT_EQ(s[0], 0);
  storeStringBytes(s, "abcdef");
  storeStringBytes(s, "xy");
  EXPECT_EQ(stringBytesView(s), "xy");
  // Byte 0 is the length, so character n sits at index n. Storing "xy" rewrites only bytes 0 to 2,
  // and the 'd' of "abcdef" stays at index 4.
  EXPECT_EQ(s[4], 'd');
  storeStringBytes(s, std::string(300, 'z'));
  // The length has one byte, so 300 characters are cut to 255.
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
  // Both handles read the same two bytes: 0xFFFF is 65535 as a word and -1 as a signed integer.
  StoredValue asInteger(ValueType::integer, word.address());
  EXPECT_FALSE(asInteger.owned());
  EXPECT_EQ(asInteger.number(), -1);  // an INTEGER parameter over a WORD variable
  StoredValue reference = word.reference();
  EXPECT_FALSE(reference.owned());
  reference.release();
  EXPECT_EQ(reference.address(), nullptr);
  // Releasing the reference cleared only its own address; the storage it shared is still there for
  // its owner.
  EXPECT_EQ(word.word(), 65535);
  word.release();
  EXPECT_EQ(word.address(), nullptr);
  EXPECT_FALSE(word.owned());
  word.release();  // an empty handle: nothing to free

  // This variable lives on the stack, so an attempt to free it would be an error.
  std::int16_t temporary = 5;
  StoredValue argument(ValueType::integer, &temporary);
  argument.release();
  EXPECT_EQ(temporary, 5);
}

TEST(ValueStorage, ReferenceTypes) {
  // A by-reference parameter works on the caller's own bytes, so only types with the same layout
  // may pair: integer and word are both two bytes wide, a longint is wider.
  EXPECT_TRUE(referenceTypesMatch(ValueType::integer, ValueType::word));
  EXPECT_TRUE(referenceTypesMatch(ValueType::word, ValueType::integer));
  EXPECT_TRUE(referenceTypesMatch(ValueType::string, ValueType::string));
  EXPECT_FALSE(referenceTypesMatch(ValueType::string, ValueType::character));
  EXPECT_FALSE(referenceTypesMatch(ValueType::real, ValueType::integer));
  EXPECT_FALSE(referenceTypesMatch(ValueType::longint, ValueType::integer));
}

}  // namespace
}  // namespace kvn
