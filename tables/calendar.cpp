#include "tables/calendar.h"

namespace kvn {
namespace {

// The low 32 bits of a value, as a signed number.
std::int32_t low32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

// Every step is exact in 64 bits for any 32-bit input: the largest
// intermediate value is below 2^43.
std::int32_t gregToJul(std::int32_t month, std::int32_t day, std::int32_t year) {
  const std::int64_t t = month < 3 ? -1 : 0;
  const std::int64_t y = year, m = month, d = day;
  const std::int64_t a = 1461 * (y + 4800 + t) / 4;
  const std::int64_t b = 367 * (m - 2 - 12 * t) / 12;
  const std::int64_t c = 3 * ((y + 4900 + t) / 100) / 4;
  return low32(d - 32075 + a + b - c);
}

void julToGreg(std::int32_t julianDay, std::int32_t& month, std::int32_t& day, std::int32_t& year) {
  std::int64_t l = static_cast<std::int64_t>(julianDay) + 68569;
  const std::int64_t n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const std::int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const std::int64_t j = 80 * l / 2447;
  day = low32(l - 2447 * j / 80);
  l = j / 11;
  month = low32(j + 2 - 12 * l);
  year = low32(100 * (n - 49) + i + l);
}

}  // namespace kvn
