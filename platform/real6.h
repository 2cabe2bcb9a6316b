// The 6-byte real: the number format of every numeric value, of the real
// fields of saved tables and of ".3d2" object files.
//
// Six bytes, little-endian: byte 0 is the exponent biased by 129 (0 means
// the value 0); bytes 1..5 hold a 39-bit fraction, least significant byte
// first, and the top bit of byte 5 is the sign.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvn {

using Real6Bytes = std::array<std::uint8_t, 6>;

// The largest magnitude: (2 - 2^-39) * 2^126.
constexpr double kReal6Max = 0x1.fffffffffep+126;
// The smallest nonzero magnitude: 2^-128.
constexpr double kReal6Min = 0x1p-128;

enum class Real6Status { ok, overflow, invalid };


// Encodes a value that is already a 6-byte real (or rounds it first);
// out-of-range values encode as the largest magnitude of their sign.
Real6Bytes encodeReal6(double value);
double decodeReal6(const Real6Bytes& bytes);
double decodeReal6(const std::uint8_t* bytes);

// Pi as the 6-byte real nearest to it (3.1415926535883).
double real6Pi();

// The bits of a double's fraction that a 6-byte real lacks, and the bits
// of a double as one word and back.
inline constexpr int kReal6DroppedBits = 52 - 39;
inline constexpr std::uint64_t kReal6DroppedMask = (1ULL << kReal6DroppedBits) - 1;
inline constexpr std::uint64_t kReal6DroppedHalf = 1ULL << (kReal6DroppedBits - 1);
inline constexpr std::uint64_t kDoubleSignBit = 1ULL << 63;
// memcpy, not std::bit_cast: the WebAssembly build's library has no bit_cast.
inline std::uint64_t bitsOfDouble(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline double doubleOfBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Rounds a double to the nearest 6-byte real (ties away from zero).
// Magnitudes below the smallest become 0; above the largest, and NaN or
// infinities, leave `out` untouched and report overflow (invalid for NaN).
// Inline: every arithmetic step of the interpreter rounds its result.
inline Real6Status roundToReal6(double value, double& out) {
  // Round the magnitude to 39 fraction bits, halves away from zero; a
  // carry out of the fraction moves into the exponent as it should (and
  // never into the sign: a finite magnitude is below 0x7FF0...). Done on
  // the double's own register where the processor can: the rounded value
  // is then ready without a trip through the integer registers, the test
  // below being off its path.
#if defined(__SSE2__)
  const __m128i signed_ = _mm_and_si128(_mm_add_epi64(_mm_castpd_si128(_mm_set_sd(value)),
                                                       _mm_set1_epi64x(static_cast<long long>(kReal6DroppedHalf))),
                                        _mm_set1_epi64x(static_cast<long long>(~kReal6DroppedMask)));
  const double roundedValue = _mm_cvtsd_f64(_mm_castsi128_pd(signed_));
  const std::uint64_t rounded = bitsOfDouble(roundedValue) & ~kDoubleSignBit;
#else
  const std::uint64_t rounded = ((bitsOfDouble(value) & ~kDoubleSignBit) + kReal6DroppedHalf) & ~kReal6DroppedMask;
  const double roundedValue = doubleOfBits(rounded | (bitsOfDouble(value) & kDoubleSignBit));
#endif
  // Most values: an exponent from -128 to 126 after rounding, which one
  // unsigned comparison tells (NaN, infinities and zero lie outside).
  constexpr std::uint64_t kLowest = std::uint64_t{1023 - 128} << 52;
  constexpr std::uint64_t kPastHighest = std::uint64_t{1023 + 127} << 52;
  if (rounded - kLowest < kPastHighest - kLowest) {
    out = roundedValue;
    return Real6Status::ok;
  }
  const std::uint64_t bits = bitsOfDouble(value);
  const std::uint64_t sign = bits & kDoubleSignBit;
  std::uint64_t magnitude = bits & ~kDoubleSignBit;
  if (magnitude >= 0x7FF0000000000000ULL) {
    return magnitude > 0x7FF0000000000000ULL ? Real6Status::invalid : Real6Status::overflow;
  }
  magnitude = rounded;
  const int exponent = static_cast<int>(magnitude >> 52) - 1023;
  if (exponent > 126) return Real6Status::overflow;
  if (exponent < -128) {
    out = 0.0;
    return Real6Status::ok;
  }
  out = doubleOfBits(sign | magnitude);
  return Real6Status::ok;
}

}  // namespace kvn
