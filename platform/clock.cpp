/*
 * Converts between a count of local microseconds since 1970 and calendar fields, for both the
 * host's reading and the program's. now() splits the program's count into a day number and a time
 * within that day. setDate and setTime each read the count once, work out the moment wanted and
 * add the difference to offset_, so a change builds on earlier ones.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace kvn {
namespace {

constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000LL;

// Rounds down instead of toward zero, so that a moment before 1970 falls in the right day: -1
// microsecond gives day -1, and now() is left with 86'399'999'999 microseconds in it, 23:59:59.99.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t daysFromCivil(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                   std::chrono::day{static_cast<unsigned>(day)}};
  return d.time_since_epoch().count();
}

}  // namespace

std::int64_t hostLocalMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::int64_t days = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // A leap second reads as 60 and is held at 59, so the reading does not spill into the next
  // minute.
  const std::int64_t seconds =
      days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec > 59 ? 59 : local.tm_sec);
  return seconds * 1'000'000 + now.tv_nsec / 1000;
}

ClockReading ProgramClock::now() const {
  using namespace std::chrono;
  const std::int64_t micro = programMicroseconds();
  const std::int64_t days = floorDiv(micro, kMicrosecondsPerDay);
  const std::int64_t inDay = micro - days * kMicrosecondsPerDay;
  const sys_days date{std::chrono::days{days}};
  const year_month_day ymd{date};
  ClockReading r;
  r.year = static_cast<int>(ymd.year());
  r.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  r.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  r.dayOfWeek = static_cast<int>(weekday{date}.c_encoding());
  // For example 45'296'780'000 microseconds are 4'529'678 hundredths, which split into
  // 12:34:56.78.
  const std::int64_t hundredths = inDay / 10'000;
  r.hour = static_cast<int>(hundredths / 360'000);
  r.minute = static_cast<int>(hundredths / 6'000 % 60);
  r.second = static_cast<int>(hundredths / 100 % 60);
  r.hundredths = static_cast<int>(hundredths % 100);
  return r;
}

bool ProgramClock::setDate(int year, int month, int day) {
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return false;
  const std::int64_t current = programMicroseconds();
  const std::int64_t timeOfDay = current - floorDiv(current, kMicrosecondsPerDay) * kMicrosecondsPerDay;
  // current already includes offset_, so adding the difference lands exactly on the wanted moment.
  offset_ += daysFromCivil(year, month, day) * kMicrosecondsPerDay + timeOfDay - current;
  return true;
}

bool ProgramClock::setTime(int hour, int minute, int second, int hundredths) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      hundredths < 0 || hundredths > 99) {
    return false;
  }
  const std::int64_t current = programMicroseconds();
  const std::int64_t dayStart = floorDiv(current, kMicrosecondsPerDay) * kMicrosecondsPerDay;
  // The cast makes the whole sum 64-bit: a day's microseconds do not fit in 32 bits.
  const std::int64_t timeOfDay =
      ((static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * 100 + hundredths) * 10'000;
  offset_ += dayStart + timeOfDay - current;
  return true;
}

}  // namespace kvn
