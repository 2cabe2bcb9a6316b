// Calendar dates and Julian day numbers (proleptic Gregorian). The
// arithmetic is 32-bit with division truncating toward zero; it is done in
// 64 bits and the low 32 bits are kept, so no input overflows.
#pragma once

#include <cstdint>

namespace kvn {

std::int32_t gregToJul(std::int32_t month, std::int32_t day, std::int32_t year);
void julToGreg(std::int32_t julianDay, std::int32_t& month, std::int32_t& day, std::int32_t& year);

// The converter every record table owns.
struct CalendarConverter {
  void dateToDayNumber(std::int16_t month, std::int16_t day, std::int16_t year,
                       std::int32_t& dayNumber) const {
    dayNumber = gregToJul(month, day, year);
  }
  void dayNumberToDate(std::int32_t dayNumber, std::int16_t& month, std::int16_t& day,
                       std::int16_t& year) const {
    std::int32_t m = 0, d = 0, y = 0;
    julToGreg(dayNumber, m, d, y);
    month = static_cast<std::int16_t>(m);
    day = static_cast<std::int16_t>(d);
    year = static_cast<std::int16_t>(y);
  }
};

}  // namespace kvn
