// Calendar dates and Julian day numbers (proleptic Gregorian). The
// formulas are computed in 64-bit integers, division truncating toward
// zero, and each result keeps its low 32 bits: no input overflows, and a
// year up to about 5.8 million converts exactly both ways.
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
