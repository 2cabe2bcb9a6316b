#include "engine3d/object_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/real6.h"

namespace kvn {
namespace {

// The nearest 6-byte real; beyond its range, its largest magnitude.
double toReal6Value(double value) {
  double rounded = 0.0;
  if (roundToReal6(value, rounded) == Real6Status::ok) return rounded;
  if (std::isnan(value)) return 0.0;
  return std::signbit(value) ? -kReal6Max : kReal6Max;
}

bool isWithin(double truncated, double low, double high) {
  return std::isfinite(truncated) && truncated >= low && truncated <= high;
}

// Reads a count or point number, truncated toward zero.
int readTruncated(std::FILE* f, NumberEncoding enc, double& value) {
  const int rc = readNumber(f, enc, value);
  if (rc == kObjectFileOk) value = std::trunc(value);
  return rc;
}

int readBlock(std::FILE* f, NumberEncoding enc, SimpleBlock& out) {
  double count = 0.0;
  if (int rc = readTruncated(f, enc, count)) return rc;
  if (!isWithin(count, 1, kMaxBlockPoints)) return kObjectFileInvalid;
  out.points.resize(static_cast<std::size_t>(count));
  for (point3d& p : out.points) {
    if (int rc = readNumber(f, enc, p.x)) return rc;
    if (int rc = readNumber(f, enc, p.y)) return rc;
    if (int rc = readNumber(f, enc, p.z)) return rc;
  }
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
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
}

bool writeSimpleBlock(std::FILE* f, NumberEncoding enc, const SimpleBlock& block,
                      point3d offset) {
  bool ok = writeNumber(f, enc, static_cast<double>(block.points.size()));
  for (const point3d& p : block.points) {
    ok = ok && writeNumber(f, enc, toReal6Value(p.x + offset.x));
    ok = ok && writeNumber(f, enc, toReal6Value(p.y + offset.y));
    ok = ok && writeNumber(f, enc, toReal6Value(p.z + offset.z));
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

}  // namespace kvn
