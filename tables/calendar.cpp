#include "tables/calendar.h"

namespace kvn {
namespace {

// Keeps the low 32 bits, as the 32-bit arithmetic of the formulas would.
std::int64_t low32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

std::int32_t gregToJul(std::int32_t month, std::int32_t day, std::int32_t year) {
  const std::int64_t t = month < 3 ? -1 : 0;
  const std::int64_t y = year, m = month, d = day;
  const std::int64_t a = low32(low32(1461 * low32(y + 4800 + t)) / 4);
  const std::int64_t b = low32(low32(367 * low32(m - 2 - 12 * t)) / 12);
  const std::int64_t c = low32(low32(3 * low32(low32(y + 4900 + t) / 100)) / 4);
  return static_cast<std::int32_t>(low32(d - 32075 + a + b - c));
}

void julToGreg(std::int32_t julianDay, std::int32_t& month, std::int32_t& day, std::int32_t& year) {
  std::int64_t l = low32(static_cast<std::int64_t>(julianDay) + 68569);
  const std::int64_t n = low32(low32(4 * l) / 146097);
  l = low32(l - low32(low32(146097 * n + 3) / 4));
  const std::int64_t i = low32(low32(4000 * low32(l + 1)) / 1461001);
  l = low32(l - low32(low32(1461 * i) / 4) + 31);
  const std::int64_t j = low32(low32(80 * l) / 2447);
  day = static_cast<std::int32_t>(low32(l - low32(low32(2447 * j) / 80)));
  l = j / 11;
  month = static_cast<std::int32_t>(low32(j + 2 - 12 * l));
  year = static_cast<std::int32_t>(low32(100 * low32(n - 49) + i + l));
}

}  // namespace kvn
