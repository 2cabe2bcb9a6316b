/*
 * Converts between doubles and 6-byte reals by moving sign, exponent and fraction bits, rounding
 * first when encoding.
 */
#include "platform/real6.h"

#include <cmath>

namespace kvn {

Real6Bytes encodeReal6(double value) {
  double rounded = 0.0;
  if (roundToReal6(value, rounded) != Real6Status::ok) {
    // Infinities and NaN come here as well and take the sign of their sign bit.
    rounded = std::signbit(value) ? -kReal6Max : kReal6Max;
  }
  Real6Bytes out{};
  // Zero has no exponent to rebias; negative zero loses its sign here.
  if (rounded == 0.0) return out;
  const std::uint64_t bits = bitsOfDouble(rounded);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  std::uint64_t field = (bits >> kReal6DroppedBits) & ((1ULL << 39) - 1);
  if (bits & kDoubleSignBit) field |= 1ULL << 39;
  // Rounding leaves exponents of -128 to 126, so the byte is 1 to 255 and never the 0 that means
  // zero. -1.5 gives byte 0 = 129 and byte 5 = 0xC0.
  out[0] = static_cast<std::uint8_t>(exponent + 129);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>(field >> (8 * i));
  return out;
}

double decodeReal6(const std::uint8_t* bytes) {
  // The other five bytes are ignored when the exponent byte is 0.
  if (bytes[0] == 0) return 0.0;
  std::uint64_t field = 0;
  for (int i = 0; i < 5; ++i) field |= static_cast<std::uint64_t>(bytes[1 + i]) << (8 * i);
  const std::uint64_t fraction = field & ((1ULL << 39) - 1);
  const bool negative = (field >> 39) & 1;
  const int exponent = static_cast<int>(bytes[0]) - 129;
  const std::uint64_t bits = (negative ? kDoubleSignBit : 0) |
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

}  // namespace kvn
