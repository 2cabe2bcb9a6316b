#include "lang/calendar_functions.h"

#include <cstdint>

#include "interp/interpreter.h"
#include "lang/directory_functions.h"
#include "tables/calendar.h"

namespace kvn {
namespace {

std::uint16_t& wordArgument(Interpreter& interp, int slot) {
  return argumentAs<std::uint16_t>(interp.callArea, slot);
}

std::int32_t& longArgument(Interpreter& interp, int slot) {
  return argumentAs<std::int32_t>(interp.callArea, slot);
}

// getDate(VAR year, VAR month, VAR day, VAR dayOfWeek): the program's date.
void getDate(Interpreter& interp) {
  const ClockReading now = interp.library.clock.now();
  wordArgument(interp, 0) = static_cast<std::uint16_t>(now.year);
  wordArgument(interp, 1) = static_cast<std::uint16_t>(now.month);
  wordArgument(interp, 2) = static_cast<std::uint16_t>(now.day);
  wordArgument(interp, 3) = static_cast<std::uint16_t>(now.dayOfWeek);
  interp.callArea.successFlag = 1;
}

// setDate(VAR year, VAR month, VAR day): a refused date is ignored.
void setDate(Interpreter& interp) {
  interp.library.clock.setDate(wordArgument(interp, 0), wordArgument(interp, 1), wordArgument(interp, 2));
  interp.callArea.successFlag = 1;
}

void getTime(Interpreter& interp) {
  const ClockReading now = interp.library.clock.now();
  wordArgument(interp, 0) = static_cast<std::uint16_t>(now.hour);
  wordArgument(interp, 1) = static_cast<std::uint16_t>(now.minute);
  wordArgument(interp, 2) = static_cast<std::uint16_t>(now.second);
  wordArgument(interp, 3) = static_cast<std::uint16_t>(now.hundredths);
  interp.callArea.successFlag = 1;
}

// setTime(VAR hour, VAR minute, VAR second, VAR hundredths): a refused
// time is ignored.
void setTime(Interpreter& interp) {
  interp.library.clock.setTime(wordArgument(interp, 0), wordArgument(interp, 1), wordArgument(interp, 2),
                               wordArgument(interp, 3));
  interp.callArea.successFlag = 1;
}

void gregorianToJulian(Interpreter& interp) {
  interp.callArea.longResult = gregToJul(longArgument(interp, 0), longArgument(interp, 1), longArgument(interp, 2));
  interp.callArea.successFlag = 1;
}

// julToGreg(julianDay, VAR month, VAR day, VAR year).
void julianToGregorian(Interpreter& interp) {
  std::int32_t month = 0, day = 0, year = 0;
  julToGreg(longArgument(interp, 0), month, day, year);
  longArgument(interp, 1) = month;
  longArgument(interp, 2) = day;
  longArgument(interp, 3) = year;
  interp.callArea.successFlag = 1;
}

}  // namespace

void registerCalendarFunctions(Interpreter& interp) {
  constexpr ValueType kString = ValueType::string;
  constexpr ValueType kByte = ValueType::byte;
  constexpr ValueType kWord = ValueType::word;
  constexpr ValueType kLong = ValueType::longint;

  interp.registerFunction("chdir", kByte, builtin::chdir);
  interp.addParameter("chdir", kString, false);
  interp.registerFunction("getdir", kString, builtin::getdir);
  interp.addParameter("getDir", kByte, false);
  interp.registerFunction("mkdir", kByte, builtin::mkdir);
  interp.addParameter("mkDir", kString, false);
  interp.registerFunction("rmDir", kByte, builtin::rmdir);
  interp.addParameter("rmDir", kString, false);

  interp.registerFunction("getDate", ValueType::none, getDate);
  for (int i = 0; i < 4; ++i) interp.addParameter("getDate", kWord, true);
  interp.registerFunction("setDate", ValueType::none, setDate);
  for (int i = 0; i < 3; ++i) interp.addParameter("setDate", kWord, true);
  interp.registerFunction("gettime", ValueType::none, getTime);
  for (int i = 0; i < 4; ++i) interp.addParameter("gettime", kWord, true);
  interp.registerFunction("setTime", ValueType::none, setTime);
  for (int i = 0; i < 4; ++i) interp.addParameter("setTime", kWord, true);

  interp.registerFunction("gregToJul", kLong, gregorianToJulian);
  for (int i = 0; i < 3; ++i) interp.addParameter("gregToJul", kLong, false);
  interp.registerFunction("julToGreg", ValueType::none, julianToGregorian);
  interp.addParameter("julToGreg", kLong, false);
  for (int i = 0; i < 3; ++i) interp.addParameter("julToGreg", kLong, true);
}

}  // namespace kvn
