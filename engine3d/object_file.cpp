/*
 * Turns simple-object blocks into a flat run of numbers and back. Writing moves each point by an
 * offset, rounds it and passes it to writeNumber; reading takes numbers from readNumber, truncates
 * the counts and line ends and checks their ranges. The file position is the only parsing state,
 * so numbers must be read in exactly the order they were written. Block readers that callers use
 * start from an empty block and empty it again on failure, so a half-read one never gets out. A
 * complex-object file is joined into a single block.
 */
#include "engine3d/object_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/real6.h"

namespace kvn {
namespace {

// a + b rounded to the nearest 6-byte real; beyond its range, its largest
// magnitude and false.
bool sumToReal6(double a, double b, double& out) {
  // Where long double is wider than double, the sum keeps extra bits and is not rounded to a
  // double before the rounding to 40 bits.
  const long double sum = static_cast<long double>(a) + static_cast<long double>(b);
  if (std::isnan(sum)) {
    out = 0.0;
    return false;
  }
  // Also catches a sum of -0.0, which leaves as plain 0.0.
  if (sum == 0.0L) {
    out = 0.0;
    return true;
  }
  if (std::isinf(sum)) {
    out = std::signbit(sum) ? -kReal6Max : kReal6Max;
    return false;
  }
  int exponent = 0;
  const long double fraction = std::frexp(sum, &exponent);  // 0.5 <= |fraction| < 1
  // A sum of 10 splits into 0.625 and exponent 4. The fraction times 2^40 is rounded to a whole
  // number and scaled back by 2^(4 - 40), so values near 10 lie 2^-36 apart.
  const long double kept = std::round(std::ldexp(fraction, 40));  // 40 significant bits
  const double value = static_cast<double>(std::ldexp(kept, exponent - 40));
  // Tested after the rounding, which can itself carry a sum past the largest value.
  if (std::fabs(value) > kReal6Max) {
    out = std::signbit(value) ? -kReal6Max : kReal6Max;
    return false;
  }
  // A sum too small for the format becomes 0 and still counts as a success.
  out = std::fabs(value) < kReal6Min ? 0.0 : value;
  return true;
}

bool isWithin(double truncated, double low, double high) {
  return std::isfinite(truncated) && truncated >= low && truncated <= high;
}

// Reads a count or point number, truncated toward zero.
int readTruncated(std::FILE* f, NumberEncoding enc, double& value) {
  const int rc = readNumber(f, enc, value);
  // 3.9 becomes 3. 0.9 becomes 0, which fails as a point count but passes as a line count.
  if (rc == kObjectFileOk) value = std::trunc(value);
  return rc;
}

int readBlock(std::FILE* f, NumberEncoding enc, SimpleBlock& out) {
  double count = 0.0;
  if (int rc = readTruncated(f, enc, count)) return rc;
  // Checked before the resize, so a wild number in the file cannot ask for a huge allocation.
  if (!isWithin(count, 1, kMaxBlockPoints)) return kObjectFileInvalid;
  out.points.resize(static_cast<std::size_t>(count));
  for (point3d& p : out.points) {
    if (int rc = readNumber(f, enc, p.x)) return rc;
    if (int rc = readNumber(f, enc, p.y)) return rc;
    if (int rc = readNumber(f, enc, p.z)) return rc;
  }
  // count is used again for the lines, and the line ends below are checked against the number of
  // points.
  const double pointCount = count;
  if (int rc = readTruncated(f, enc, count)) return rc;
  if (!isWithin(count, 0, kMaxBlockLines)) return kObjectFileInvalid;
  out.lines.resize(static_cast<std::size_t>(count));
  for (Line3d& line : out.lines) {
    double from = 0.0;
    double to = 0.0;
    if (int rc = readTruncated(f, enc, from)) return rc;
    if (int rc = readTruncated(f, enc, to)) return rc;
    if (!isWithin(from, 1, pointCount) || !isWithin(to, 1, pointCount)) {
      return kObjectFileInvalid;
    }
    // The value is within 1..255 here, so the cast to 16 bits cannot change it.
    line.FromP = static_cast<std::int16_t>(from);
    line.ToP = static_cast<std::int16_t>(to);
  }
  return kObjectFileOk;
}

}  // namespace

int numberSize(NumberEncoding enc) { return enc == NumberEncoding::real6 ? 6 : 8; }

const char* simpleObjectExtension(NumberEncoding enc) {
  return enc == NumberEncoding::real6 ? ".3d2" : ".3d3";
}

bool writeNumber(std::FILE* f, NumberEncoding enc, double value) {
  if (enc == NumberEncoding::real6) {
    const Real6Bytes bytes = encodeReal6(value);
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::uint8_t bytes[8];
  // Taking the bytes by shifts puts the lowest first whatever the byte order of the host.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
}

bool offsetPoint(const point3d& p, const point3d& offset, point3d& out) {
  // Each sum has its own variable so that all three are computed; joined directly with &&, a
  // failed x would leave y and z of the result unset.
  const bool x = sumToReal6(p.x, offset.x, out.x);
  const bool y = sumToReal6(p.y, offset.y, out.y);
  const bool z = sumToReal6(p.z, offset.z, out.z);
  return x && y && z;
}

bool blockFitsOffset(const SimpleBlock& block, const point3d& offset) {
  point3d moved;
  for (const point3d& p : block.points) {
    if (!offsetPoint(p, offset, moved)) return false;
  }
  return true;
}

// A cube with 8 points and 12 lines takes 1 + 24 + 1 + 24 = 50 numbers, 300 bytes as real6 or 400
// as double8. A zero offset still rounds the coordinates to 6-byte precision, in both encodings.
bool writeSimpleBlock(std::FILE* f, NumberEncoding enc, const SimpleBlock& block,
                      point3d offset) {
  bool ok = writeNumber(f, enc, static_cast<double>(block.points.size()));
  for (const point3d& p : block.points) {
    point3d moved;
    // The result is dropped: a coordinate out of range is written as the largest magnitude, and
    // the return value speaks of write failures only. blockFitsOffset answers the range question
    // beforehand.
    offsetPoint(p, offset, moved);
    // Once a write has failed, ok stops the later ones, so no number lands after a gap.
    ok = ok && writeNumber(f, enc, moved.x);
    ok = ok && writeNumber(f, enc, moved.y);
    ok = ok && writeNumber(f, enc, moved.z);
  }
  ok = ok && writeNumber(f, enc, static_cast<double>(block.lines.size()));
  for (const Line3d& line : block.lines) {
    ok = ok && writeNumber(f, enc, line.FromP);
    ok = ok && writeNumber(f, enc, line.ToP);
  }
  return ok;
}

int readNumber(std::FILE* f, NumberEncoding enc, double& value) {
  std::uint8_t bytes[8];
  const std::size_t size = static_cast<std::size_t>(numberSize(enc));
  if (std::fread(bytes, 1, size, f) != size) return kObjectFileReadPastEnd;
  if (enc == NumberEncoding::real6) {
    value = decodeReal6(bytes);
    return kObjectFileOk;
  }
  std::uint64_t bits = 0;
  // Widened before the shift, because a byte is promoted only to int and shifting that by 32 or
  // more is undefined.
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  std::memcpy(&value, &bits, sizeof value);
  return kObjectFileOk;
}

int readSimpleBlock(std::FILE* f, NumberEncoding enc, SimpleBlock& out) {
  out = SimpleBlock{};
  const int rc = readBlock(f, enc, out);
  if (rc != kObjectFileOk) out = SimpleBlock{};
  return rc;
}

int readSimpleObjectFile(std::FILE* f, NumberEncoding enc, SimpleBlock& out) {
  const int rc = readSimpleBlock(f, enc, out);
  if (rc != kObjectFileOk) return rc;
  // The end of a file shows only when a read goes past it, so one more byte is asked for.
  if (std::fgetc(f) == EOF) return kObjectFileOk;
  out = SimpleBlock{};
  return kObjectFileInvalid;
}

namespace {

int readChildren(std::FILE* f, NumberEncoding enc, SimpleBlock& out) {
  double count = 0.0;
  if (int rc = readTruncated(f, enc, count)) return rc;
  if (!isWithin(count, 1, kMaxChildBlocks)) return kObjectFileInvalid;
  for (int child = 0; child < static_cast<int>(count); ++child) {
    SimpleBlock block;
    if (int rc = readSimpleBlock(f, enc, block)) return rc;
    const std::size_t first = out.points.size();
    // 255 children of 255 points would make 65,025, more than a 16-bit line end can name. Refusing
    // here, before the points are added, keeps the casts below within range.
    if (first + block.points.size() > static_cast<std::size_t>(kMaxGroupPoints)) return kObjectFileInvalid;
    out.points.insert(out.points.end(), block.points.begin(), block.points.end());
    for (const Line3d& line : block.lines) {
      out.lines.push_back(Line3d{static_cast<std::int16_t>(line.FromP + static_cast<int>(first)),
                                 static_cast<std::int16_t>(line.ToP + static_cast<int>(first))});
    }
  }
  return std::fgetc(f) == EOF ? kObjectFileOk : kObjectFileInvalid;
}

}  // namespace

int readComplexObjectFile(std::FILE* f, NumberEncoding enc, SimpleBlock& out) {
  out = SimpleBlock{};
  const int rc = readChildren(f, enc, out);
  if (rc != kObjectFileOk) out = SimpleBlock{};
  return rc;
}

}  // namespace kvn
