// The calendar and directory callbacks, called through the registry.
#include "lang/calendar_functions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interp/interpreter.h"

namespace kvn {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own interpreter and a
// fresh registration of the callbacks.
class CalendarFunctions : public ::testing::Test {
 protected:
  CalendarFunctions() { interp.registerFunctions(calendarFunctions()); }

  // Runs a callback directly and returns the success flag it leaves. findByName and findByKey move
  // their table to the found row and current() reads that row, so each current() must follow its
  // own lookup. The arguments are untyped pointers: the caller must pass variables of the type the
  // parameter declares.
  int call(std::string_view name, std::vector<void*> arguments) {
    EXPECT_TRUE(interp.prcTable->findByName(Interpreter::upperCase(name))) << name;
    const SystemCallback callback = interp.prcTable->current().callback;
    interp.callArea.arguments.clear();
    // Parameter keys count from 1, so arguments[0] is looked up as parameter 1.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      // Each argument with its parameter's type, as a call binds it.
      const bool found = interp.prmTable->findByKey(Interpreter::upperCase(name), static_cast<std::uint8_t>(i + 1));
      EXPECT_TRUE(found) << name << " " << i;
      interp.callArea.arguments.emplace_back(interp.prmTable->current().valueType, arguments[i]);
    }
    // 7 is neither 0 nor 1, so a callback that never sets the flag cannot pass for a success.
    interp.callArea.successFlag = 7;
    callback(interp);
    return interp.callArea.successFlag;
  }

  Interpreter interp;
};

TEST_F(CalendarFunctions, RegistersTheTenFunctionsWithTheirParameters) {
  struct Signature {
    const char* name;
    const char* parameters;  // v by value, r by reference
  } signatures[] = {
      {"CHDIR", "v"},    {"GETDIR", "v"},     {"MKDIR", "v"},      {"RMDIR", "v"},
      {"GETDATE", "rrrr"}, {"SETDATE", "rrr"}, {"GETTIME", "rrrr"}, {"SETTIME", "rrrr"},
      {"GREGTOJUL", "vvv"}, {"JULTOGREG", "vrrr"},
  };
  for (const auto& s : signatures) {
    ASSERT_TRUE(interp.prcTable->findByName(s.name)) << s.name;
    // The length of the string is the expected parameter count: "vrrr" means four, the first by
    // value.
    const std::size_t count = std::strlen(s.parameters);
    EXPECT_EQ(interp.prcTable->current().paramCount, static_cast<std::int16_t>(count)) << s.name;
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_TRUE(interp.prmTable->findByKey(s.name, static_cast<std::uint8_t>(i + 1))) << s.name;
      EXPECT_EQ(interp.prmTable->current().byReference, s.parameters[i] == 'r' ? 1 : 0) << s.name << i;
    }
  }
}

TEST_F(CalendarFunctions, DateConversionsGoBothWays) {
  std::int32_t month = 2, day = 29, year = 2000;
  ASSERT_EQ(call("gregToJul", {&month, &day, &year}), 1);
  std::int32_t julian = interp.callArea.longResult;
  EXPECT_EQ(julian, 2451604);
  // Cleared first, so the values checked below can only come from the call.
  month = day = year = 0;
  ASSERT_EQ(call("julToGreg", {&julian, &month, &day, &year}), 1);
  EXPECT_EQ(month, 2);
  EXPECT_EQ(day, 29);
  EXPECT_EQ(year, 2000);
}

TEST_F(CalendarFunctions, SetDateAndSetTimeMoveOnlyTheProgramClock) {
  std::uint16_t year = 2024, month = 2, day = 29, weekday = 99;
  ASSERT_EQ(call("setDate", {&year, &month, &day}), 1);
  year = month = day = 0;
  ASSERT_EQ(call("getDate", {&year, &month, &day, &weekday}), 1);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(month, 2);
  EXPECT_EQ(day, 29);
  // 29 February 2024 was a Thursday, which is 4 when Monday is 1.
  EXPECT_EQ(weekday, 4);

  // month and day still hold 2 and 29 from getDate. The flag is 1 even for a refused date, so only
  // reading the date back shows that nothing changed.
  std::uint16_t refused = 2023;
  EXPECT_EQ(call("setDate", {&refused, &month, &day}), 1);  // no 29 February in 2023: ignored
  ASSERT_EQ(call("getDate", {&year, &month, &day, &weekday}), 1);
  EXPECT_EQ(year, 2024);

  std::uint16_t hour = 12, minute = 0, second = 0, hundredths = 0;
  ASSERT_EQ(call("setTime", {&hour, &minute, &second, &hundredths}), 1);
  hour = 99;
  ASSERT_EQ(call("gettime", {&hour, &minute, &second, &hundredths}), 1);
  EXPECT_EQ(hour, 12);
  EXPECT_EQ(minute, 0);
}

}  // namespace
}  // namespace kvn
