/*
 * Checks the number files of 3D objects at byte level and at value level, in 6-byte reals and in
 * doubles. A simple block is a point count, three coordinates per point, a line count and two
 * point numbers per line; a complex-object file puts a child count before several such blocks.
 * Tests build bytes with the writers or from literal values, load them into a temporary stream,
 * read them back and compare the result code and the block. A refused read has to leave the block
 * empty, so several tests fill it beforehand.
 */
#include "engine3d/object_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/real6.h"

namespace kvn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A temporary file that closes itself.
struct TempFile {
  std::FILE* f = std::tmpfile();
  ~TempFile() {
    if (f) std::fclose(f);
  }
  Bytes contents() const {
    // Standard C requires a flush or a reposition between writing and reading one stream. The
    // rewind also makes the result the whole file, wherever the stream stood before.
    std::fflush(f);
    std::rewind(f);
    Bytes out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<std::uint8_t>(c));
    return out;
  }
  void load(const Bytes& bytes) {
    // An empty vector's data() may be null, so fwrite is skipped and the file stays empty.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
  }
};

Bytes real6(std::initializer_list<std::uint8_t> b) { return Bytes(b); }

// Shifts the bits out lowest byte first, so the expected bytes do not depend on the byte order of
// the machine that runs the test.
Bytes doubleBytes(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Bytes out;
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return out;
}

// Uses writeNumber() itself, so expectations built here cannot reveal a wrong number encoding. The
// two tests with literal and shifted bytes below cover that.
Bytes numbers(NumberEncoding enc, std::initializer_list<double> values) {
  TempFile t;
  for (double v : values) EXPECT_TRUE(writeNumber(t.f, enc, v));
  return t.contents();
}

SimpleBlock twoPointLine() {
  SimpleBlock b;
  b.points = {{0, 0, 0}, {10, 0, 0}};
  b.lines = {{1, 2}};
  return b;
}

TEST(ObjectFile, TwoPointBlockInSixByteRealsIsSixtyBytes) {
  TempFile t;
  ASSERT_TRUE(writeSimpleBlock(t.f, NumberEncoding::real6, twoPointLine()));
  // Ten numbers of six bytes make the sixty: the count 2, the point (0, 0, 0) as 18 zero bytes,
  // the point (10, 0, 0), the line count 1 and the ends 1 and 2.
  Bytes expected = real6({0x82, 0, 0, 0, 0, 0});
  expected.insert(expected.end(), 18, 0);
  for (auto part : {real6({0x84, 0, 0, 0, 0, 0x20}), Bytes(12, 0), real6({0x81, 0, 0, 0, 0, 0}),
                    real6({0x81, 0, 0, 0, 0, 0}), real6({0x82, 0, 0, 0, 0, 0})}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(t.contents(), expected);
}

TEST(ObjectFile, TwoPointBlockInDoublesIsEightyBytes) {
  TempFile t;
  ASSERT_TRUE(writeSimpleBlock(t.f, NumberEncoding::double8, twoPointLine()));
  Bytes expected;
  for (double v : {2.0, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 1.0, 1.0, 2.0}) {
    Bytes d = doubleBytes(v);
    expected.insert(expected.end(), d.begin(), d.end());
  }
  EXPECT_EQ(t.contents(), expected);
  EXPECT_EQ(doubleBytes(8.0), (Bytes{0, 0, 0, 0, 0, 0, 0x20, 0x40}));
}

TEST(ObjectFile, OffsetIsAddedAndRoundedToSixByteRealInBothEncodings) {
  SimpleBlock b;
  b.points = {{1, 2, 3}};
  for (NumberEncoding enc : {NumberEncoding::real6, NumberEncoding::double8}) {
    TempFile t;
    ASSERT_TRUE(writeSimpleBlock(t.f, enc, b, {5, 0, 0.1}));
    // The point (1, 2, 3) moved by (5, 0, 0.1) gives 6, 2 and 3.1. The leading 1 is the point
    // count and the final 0 the line count. The sum 3.1 goes through the 6-byte form even when
    // doubles are written.
    EXPECT_EQ(t.contents(), numbers(enc, {1, 6, 2, decodeReal6(encodeReal6(3.1)), 0}));
  }
  // 0.1 is no 6-byte real: a double file holds the widened 6-byte value.
  TempFile t;
  ASSERT_TRUE(writeSimpleBlock(t.f, NumberEncoding::double8, SimpleBlock{{{0.1, 0, 0}}, {}}));
  double stored;
  std::rewind(t.f);
  // The first read takes the point count, which the second overwrites with the first x.
  readNumber(t.f, NumberEncoding::double8, stored);
  readNumber(t.f, NumberEncoding::double8, stored);
  EXPECT_NE(stored, 0.1);
  EXPECT_EQ(stored, decodeReal6(encodeReal6(0.1)));
}

TEST(ObjectFile, OffsetSumsRoundHalvesAwayAndOverflowIsFlagged) {
  point3d moved;
  // A 6-byte real has 40 significant bits, so its neighbours just above 1 are 2^-39 apart. Adding
  // 2^-40 lands exactly halfway, and the tie goes away from zero: to 1 + 2^-39, and for the
  // negative sum to -1 - 2^-39.
  ASSERT_TRUE(offsetPoint({1, -1, 0}, {0x1p-40, -0x1p-40, 0}, moved));
  EXPECT_EQ(moved.x, 1 + 0x1p-39);
  EXPECT_EQ(moved.y, -1 - 0x1p-39);
  // On overflow the return value is false and the coordinate is held at the largest real, so a
  // caller has to look at the result to notice.
  EXPECT_FALSE(offsetPoint({kReal6Max, 0, 0}, {kReal6Max, 0, 0}, moved));
  EXPECT_EQ(moved.x, kReal6Max);
  // The origin fits both offsets; the second point overflows once -kReal6Max is added to its x.
  // One point out of range is enough to refuse the block.
  SimpleBlock b{{{0, 0, 0}, {-kReal6Max, 0, 0}}, {}};
  EXPECT_TRUE(blockFitsOffset(b, {0, 1e30, 0}));
  EXPECT_FALSE(blockFitsOffset(b, {-kReal6Max, 0, 0}));
}

TEST(ObjectFile, BlockReadBackIsUnchangedAndTrailingDataIgnored) {
  SimpleBlock b;
  b.points = {{-1.5, 2, 250}, {3, 4, 5}, {0, 0, 0}};
  b.lines = {{3, 1}, {1, 2}};
  for (NumberEncoding enc : {NumberEncoding::real6, NumberEncoding::double8}) {
    TempFile t;
    ASSERT_TRUE(writeSimpleBlock(t.f, enc, b));
    // readSimpleBlock() stops after the counted lines, which lets blocks follow one another in a
    // stream. The check for leftover data belongs to readSimpleObjectFile().
    writeNumber(t.f, enc, 99);  // not part of the block
    std::rewind(t.f);
    SimpleBlock read;
    ASSERT_EQ(readSimpleBlock(t.f, enc, read), kObjectFileOk);
    ASSERT_EQ(read.points.size(), 3u);
    EXPECT_EQ(read.points[0].x, -1.5);
    EXPECT_EQ(read.points[0].z, 250);
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[0].FromP, 3);
    EXPECT_EQ(read.lines[1].ToP, 2);
  }
}

TEST(ObjectFile, AnObjectFileIsOneBlockUpToItsEnd) {
  const auto block = [](NumberEncoding enc) {
    TempFile t;
    EXPECT_TRUE(writeSimpleBlock(t.f, enc, twoPointLine()));
    return t.contents();
  };
  const auto join = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Bytes real6Block = block(NumberEncoding::real6);
  struct Case {
    const char* what;
    Bytes bytes;
    int expected;
  };
  // Some wrong files fail on their contents rather than their length. The one-child complex file
  // starts 1, 2, 0, 0, 0: read as a simple object that is one point (2, 0, 0) and no lines, with
  // the rest left over. In the file of doubles, the first six bytes of 2.0 are zero and read as a
  // point count of 0.
  const std::vector<Case> cases = {
      {"one block", real6Block, kObjectFileOk},
      {"one byte after the block", join(real6Block, {0}), kObjectFileInvalid},
      {"a number after the block", join(real6Block, numbers(NumberEncoding::real6, {1})), kObjectFileInvalid},
      {"a complex-object file of one child", join(numbers(NumberEncoding::real6, {1}), real6Block),
       kObjectFileInvalid},
      {"a file of doubles", block(NumberEncoding::double8), kObjectFileInvalid},
      {"a block cut short", Bytes(real6Block.begin(), real6Block.end() - 1), kObjectFileReadPastEnd},
  };
  for (const Case& c : cases) {
    TempFile t;
    t.load(c.bytes);
    SimpleBlock read;
    EXPECT_EQ(readSimpleObjectFile(t.f, NumberEncoding::real6, read), c.expected) << c.what;
    EXPECT_EQ(read.points.size(), c.expected == kObjectFileOk ? 2u : 0u) << c.what;
  }
}

TEST(ObjectFile, CountsAndPointNumbersAreTruncated) {
  TempFile t;
  // The count 2.9 gives two points, 1.7 gives one line, and its ends 1.999 and 2.5 become 1 and 2.
  // Rounding would give 3 points and shift the meaning of all that follows.
  t.load(numbers(NumberEncoding::real6, {2.9, 0, 0, 0, 1, 1, 1, 1.7, 1.999, 2.5}));
  SimpleBlock read;
  ASSERT_EQ(readSimpleBlock(t.f, NumberEncoding::real6, read), kObjectFileOk);
  EXPECT_EQ(read.points.size(), 2u);
  ASSERT_EQ(read.lines.size(), 1u);
  EXPECT_EQ(read.lines[0].FromP, 1);
  EXPECT_EQ(read.lines[0].ToP, 2);
}

TEST(ObjectFile, BrokenBlocksAreRefusedAndLeaveNothing) {
  struct Case {
    const char* what;
    std::vector<double> values;
    int expected;
  };
  // Counts are judged before the items they announce are read: a file holding just 256 is invalid,
  // not cut short, although it ends right there. Zero points are refused, while zero lines are not
  // among the errors.
  const std::vector<Case> cases = {
      {"empty file", {}, kObjectFileReadPastEnd},
      {"no points", {0, 0}, kObjectFileInvalid},
      {"negative point count", {-1, 0}, kObjectFileInvalid},
      {"256 points", {256}, kObjectFileInvalid},
      {"file ends inside points", {2, 0, 0, 0, 1}, kObjectFileReadPastEnd},
      {"no line count", {1, 0, 0, 0}, kObjectFileReadPastEnd},
      {"256 lines", {1, 0, 0, 0, 256}, kObjectFileInvalid},
      {"negative line count", {1, 0, 0, 0, -1}, kObjectFileInvalid},
      {"line end 0", {1, 0, 0, 0, 1, 0, 1}, kObjectFileInvalid},
      {"line end past points", {1, 0, 0, 0, 1, 1, 2}, kObjectFileInvalid},
      // 65537 would be 1 after a 16-bit cut: checked before the cut.
      {"line end wraps at 16 bits", {1, 0, 0, 0, 1, 1, 65537}, kObjectFileInvalid},
      {"file ends inside lines", {1, 0, 0, 0, 2, 1, 1, 1}, kObjectFileReadPastEnd},
  };
  for (NumberEncoding enc : {NumberEncoding::real6, NumberEncoding::double8}) {
    for (const Case& c : cases) {
      TempFile t;
      for (double v : c.values) writeNumber(t.f, enc, v);
      std::rewind(t.f);
      SimpleBlock read;
      // Starts with four points in the block, so that finding it empty proves the failed read
      // cleared it.
      read.points.resize(4);
      EXPECT_EQ(readSimpleBlock(t.f, enc, read), c.expected) << c.what;
      EXPECT_TRUE(read.points.empty() && read.lines.empty()) << c.what;
    }
  }
}

TEST(ObjectFile, NonFiniteCountInDoubleFileIsRefused) {
  TempFile t;
  Bytes nan = doubleBytes(std::numeric_limits<double>::quiet_NaN());
  // Converting a NaN to an integer is undefined in C++, so the count has to be refused while it is
  // still a double.
  t.load(nan);
  SimpleBlock read;
  EXPECT_EQ(readSimpleBlock(t.f, NumberEncoding::double8, read), kObjectFileInvalid);
}

// A complex-object file of the given children as qel writes it: the
// child count, then each child's block at its offset.
Bytes complexFile(const std::vector<std::pair<SimpleBlock, point3d>>& children, double count = -1) {
  TempFile t;
  // A negative count stands for the true number of children. Passing another one makes a file
  // whose count disagrees with its contents.
  writeNumber(t.f, NumberEncoding::real6, count < 0 ? static_cast<double>(children.size()) : count);
  for (const auto& [block, offset] : children) writeSimpleBlock(t.f, NumberEncoding::real6, block, offset);
  return t.contents();
}

TEST(ObjectFile, AComplexObjectFileIsReadAsOneBlockOfItsChildrenAtTheirOffsets) {
  SimpleBlock triangle;
  triangle.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  triangle.lines = {{1, 2}, {2, 3}, {3, 1}};
  TempFile t;
  // The line's points become numbers 1 and 2, the triangle's 3 to 5. Its point (0, 1, 0) moved by
  // (100, -5, 2.5) is stored last, as (100, -4, 2.5).
  t.load(complexFile({{twoPointLine(), {0, 0, 0}}, {triangle, {100, -5, 2.5}}}));
  SimpleBlock read;
  ASSERT_EQ(readComplexObjectFile(t.f, NumberEncoding::real6, read), kObjectFileOk);
  ASSERT_EQ(read.points.size(), 5u);
  EXPECT_EQ(read.points[1].x, 10);
  EXPECT_EQ(read.points[3].x, 101);
  EXPECT_EQ(read.points[4].y, -4);
  EXPECT_EQ(read.points[4].z, 2.5);
  ASSERT_EQ(read.lines.size(), 4u);
  EXPECT_EQ(read.lines[0].FromP, 1);
  EXPECT_EQ(read.lines[0].ToP, 2);
  // The second child's lines name its own points, after the first's.
  EXPECT_EQ(read.lines[1].FromP, 3);
  // The triangle's last line is 3 to 1 in its own numbering; with two points before it, that
  // becomes 5 to 3.
  EXPECT_EQ(read.lines[3].FromP, 5);
  EXPECT_EQ(read.lines[3].ToP, 3);
}

TEST(ObjectFile, BrokenComplexObjectFilesAreRefusedAndLeaveNothing) {
  // 129 copies of this block hold 32895 points, past the 32767 that a signed 16-bit number can
  // reach, though each child is valid by itself.
  SimpleBlock big;
  big.points.assign(255, point3d{});
  big.lines = {{1, 255}};
  const std::vector<std::pair<SimpleBlock, point3d>> oneChild = {{twoPointLine(), {}}};
  const Bytes one = complexFile(oneChild);
  const auto join = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    int expected;
  };
  // Dropping the first six bytes of a one-child file leaves a simple object; its 2 is then taken
  // as the child count and the following 0 as the first child's point count, which is refused. The
  // broken child has one point and a line to point 2, so ends are checked against the child's own
  // points.
  const std::vector<Case> cases = {
      {"empty file", {}, kObjectFileReadPastEnd},
      {"no children", numbers(NumberEncoding::real6, {0}), kObjectFileInvalid},
      {"256 children", numbers(NumberEncoding::real6, {256}), kObjectFileInvalid},
      {"fewer children than counted", complexFile(oneChild, 2), kObjectFileReadPastEnd},
      {"more children than counted", join(one, complexFile(oneChild)), kObjectFileInvalid},
      {"a byte after the last child", join(one, {0}), kObjectFileInvalid},
      {"a simple-object file", Bytes(one.begin() + 6, one.end()), kObjectFileInvalid},
      {"a broken child", complexFile({{twoPointLine(), {}}, {SimpleBlock{{{0, 0, 0}}, {{1, 2}}}, {}}}),
       kObjectFileInvalid},
      {"more points than a line end can name",
       complexFile(std::vector<std::pair<SimpleBlock, point3d>>(129, {big, {}})), kObjectFileInvalid},
  };
  for (const Case& c : cases) {
    TempFile t;
    t.load(c.bytes);
    SimpleBlock read;
    read.points.resize(4);
    EXPECT_EQ(readComplexObjectFile(t.f, NumberEncoding::real6, read), c.expected) << c.what;
    EXPECT_TRUE(read.points.empty() && read.lines.empty()) << c.what;
  }
}

}  // namespace
}  // namespace kvn
