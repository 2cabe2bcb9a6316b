#include "platform/real6.h"

#include <cmath>
#include <cstring>

namespace kvn {
namespace {

constexpr std::uint64_t kSignBit = 1ULL << 63;

}  // namespace

Real6Status roundToReal6(double value, double& out) {
  std::uint64_t bits = bitsOfDouble(value);
  const std::uint64_t sign = bits & kSignBit;
  std::uint64_t magnitude = bits & ~kSignBit;
  if (magnitude >= 0x7FF0000000000000ULL) {
    return magnitude > 0x7FF0000000000000ULL ? Real6Status::invalid : Real6Status::overflow;
  }
  // Round the magnitude to 39 fraction bits, halves away from zero; a
  // carry out of the fraction moves into the exponent as it should.
  magnitude = (magnitude + kReal6DroppedHalf) & ~kReal6DroppedMask;
  const int exponent = static_cast<int>(magnitude >> 52) - 1023;
  if (exponent > 126) return Real6Status::overflow;
  if (exponent < -128) {
    out = 0.0;
    return Real6Status::ok;
  }
  out = doubleOfBits(sign | magnitude);
  return Real6Status::ok;
}

Real6Bytes encodeReal6(double value) {
  double rounded = 0.0;
  if (roundToReal6(value, rounded) != Real6Status::ok) {
    rounded = std::signbit(value) ? -kReal6Max : kReal6Max;
  }
  Real6Bytes out{};
  if (rounded == 0.0) return out;
  const std::uint64_t bits = bitsOfDouble(rounded);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  std::uint64_t field = (bits >> kReal6DroppedBits) & ((1ULL << 39) - 1);
  if (bits & kSignBit) field |= 1ULL << 39;
  out[0] = static_cast<std::uint8_t>(exponent + 129);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>(field >> (8 * i));
  return out;
}

double decodeReal6(const std::uint8_t* bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t field = 0;
  for (int i = 0; i < 5; ++i) field |= static_cast<std::uint64_t>(bytes[1 + i]) << (8 * i);
  const std::uint64_t fraction = field & ((1ULL << 39) - 1);
  const bool negative = (field >> 39) & 1;
  const int exponent = static_cast<int>(bytes[0]) - 129;
  const std::uint64_t bits = (negative ? kSignBit : 0) |
                             (static_cast<std::uint64_t>(exponent + 1023) << 52) |
                             (fraction << kReal6DroppedBits);
  return doubleOfBits(bits);
}

double decodeReal6(const Real6Bytes& bytes) { return decodeReal6(bytes.data()); }

double real6Pi() {
  static const double pi = [] {
    double r = 0.0;
    roundToReal6(M_PI, r);
    return r;
  }();
  return pi;
}

std::uint64_t bitsOfDouble(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double doubleOfBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace kvn
