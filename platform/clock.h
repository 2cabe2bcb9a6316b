// The program's clock: the host's local time plus an offset that the
// program keeps. Setting the date or time changes only the offset; the
// host clock is never changed.
#pragma once

#include <cstdint>
#include <functional>

namespace kvn {

struct ClockReading {
  int year = 0;
  int month = 0;
  int day = 0;
  int dayOfWeek = 0;  // 0 is Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// The host's local civil time as microseconds since 1970-01-01 00:00 local
// time (the wall-clock reading, free of time-zone arithmetic).
std::int64_t hostLocalMicroseconds();

class ProgramClock {
 public:
  using HostTime = std::function<std::int64_t()>;

  explicit ProgramClock(HostTime host = hostLocalMicroseconds) : host_(std::move(host)) {}

  ClockReading now() const;

  // Both keep the other half of the reading and return false, changing
  // nothing, for a refused value: a year outside 1980..2099, a month
  // outside 1..12, a day not in that month; an hour above 23, a minute or
  // second above 59, hundredths above 99.
  bool setDate(int year, int month, int day);
  bool setTime(int hour, int minute, int second, int hundredths);

  std::int64_t offsetMicroseconds() const { return offset_; }

 private:
  std::int64_t programMicroseconds() const { return host_() + offset_; }

  HostTime host_;
  std::int64_t offset_ = 0;
};

}  // namespace kvn
