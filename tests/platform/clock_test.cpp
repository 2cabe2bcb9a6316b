/*
 * Checks a program clock that can be set without touching the host's time. The host time comes
 * from a function, here a variable that the tests move forward by hand. Setting the date or the
 * time must change only that part, and the clock must run on from there with the host.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvn {
namespace {

// Host times are in microseconds.
constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kDay = 86'400 * kSecond;

// 2024-02-29 (a Thursday) 13:45:12.34 local time.
constexpr std::int64_t kLeapDayAfternoon =
    19'782 * kDay + ((13LL * 3600 + 45 * 60 + 12) * 100 + 34) * 10'000;

// The clock's function shares ownership of the variable, so a change through now is seen at the
// next reading. now has to be declared before clock, whose initializer copies it.
struct FakeHost {
  std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(kLeapDayAfternoon);
  ProgramClock clock{[t = now] { return *t; }};
};

// The day of the week counts from Sunday as 0: Thursday is 4.
void expectReading(const ClockReading& r, int y, int mo, int d, int w, int h, int mi, int s, int hs) {
  EXPECT_EQ(r.year, y);
  EXPECT_EQ(r.month, mo);
  EXPECT_EQ(r.day, d);
  EXPECT_EQ(r.dayOfWeek, w);
  EXPECT_EQ(r.hour, h);
  EXPECT_EQ(r.minute, mi);
  EXPECT_EQ(r.second, s);
  EXPECT_EQ(r.hundredths, hs);
}

TEST(ProgramClock, ReadsTheHostTimeUntilSet) {
  FakeHost host;
  expectReading(host.clock.now(), 2024, 2, 29, 4, 13, 45, 12, 34);
}

TEST(ProgramClock, SettingTheDateKeepsTheTimeAndTheClockRunsOn) {
  FakeHost host;
  ASSERT_TRUE(host.clock.setDate(1999, 12, 31));
  expectReading(host.clock.now(), 1999, 12, 31, 5, 13, 45, 12, 34);
  *host.now += 11 * 3600 * kSecond;  // past midnight
  // 13:45:12.34 plus 11 hours is 00:45:12.34 on the next day, which also changes the month, the
  // year and the weekday.
  expectReading(host.clock.now(), 2000, 1, 1, 6, 0, 45, 12, 34);
}

TEST(ProgramClock, SettingTheTimeKeepsTheDateAndTheClockRunsOn) {
  FakeHost host;
  ASSERT_TRUE(host.clock.setTime(23, 59, 59, 99));
  expectReading(host.clock.now(), 2024, 2, 29, 4, 23, 59, 59, 99);
  *host.now += 20'000;  // two hundredths
  // 59.99 seconds plus 0.02 carries through to midnight, and as 2024 is a leap year 29 February is
  // followed by 1 March.
  expectReading(host.clock.now(), 2024, 3, 1, 5, 0, 0, 0, 1);
  ASSERT_TRUE(host.clock.setTime(0, 0, 0, 0));
  expectReading(host.clock.now(), 2024, 3, 1, 5, 0, 0, 0, 0);
}

TEST(ProgramClock, RefusesOutOfRangeValuesAndChangesNothing) {
  FakeHost host;
  // Years run from 1980 to 2099, and the day is checked against its month: 2023 has no 29 February
  // and April has no 31st.
  const int dates[][3] = {{1979, 12, 31}, {2100, 1, 1}, {2000, 0, 1}, {2000, 13, 1},
                          {2000, 1, 0},   {2000, 2, 30}, {2023, 2, 29}, {2001, 4, 31}};
  for (const auto& d : dates) EXPECT_FALSE(host.clock.setDate(d[0], d[1], d[2])) << d[0] << '-' << d[1] << '-' << d[2];
  const int times[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 100}, {-1, 0, 0, 0}};
  for (const auto& t : times) EXPECT_FALSE(host.clock.setTime(t[0], t[1], t[2], t[3])) << t[0];
  EXPECT_EQ(host.clock.offsetMicroseconds(), 0);
  EXPECT_TRUE(host.clock.setDate(1980, 1, 1));
  EXPECT_TRUE(host.clock.setDate(2099, 12, 31));
  EXPECT_TRUE(host.clock.setDate(2000, 2, 29));
  // Only the last of the three accepted dates counts, and the time of day has come through all of
  // them unchanged.
  expectReading(host.clock.now(), 2000, 2, 29, 2, 13, 45, 12, 34);
}

}  // namespace
}  // namespace kvn
