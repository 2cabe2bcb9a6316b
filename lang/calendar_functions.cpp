#include "lang/calendar_functions.h"

#include <cstdint>

#include "interp/interpreter.h"
#include "lang/library_function.h"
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

using namespace parameter;

constexpr LibraryFunction kCalendarFunctions[] = {
    {"chdir", ValueType::byte, {string}, builtin::chdir},
    {"getdir", ValueType::string, {byte}, builtin::getdir},
    {"mkdir", ValueType::byte, {string}, builtin::mkdir},
    {"rmDir", ValueType::byte, {string}, builtin::rmdir},
    {"getDate", ValueType::none, {varWord, varWord, varWord, varWord}, getDate},
    {"setDate", ValueType::none, {varWord, varWord, varWord}, setDate},
    {"gettime", ValueType::none, {varWord, varWord, varWord, varWord}, getTime},
    {"setTime", ValueType::none, {varWord, varWord, varWord, varWord}, setTime},
    {"gregToJul", ValueType::longint, {longint, longint, longint}, gregorianToJulian},
    {"julToGreg", ValueType::none, {longint, varLongint, varLongint, varLongint}, julianToGregorian},
};

}  // namespace

void registerCalendarFunctions(Interpreter& interp) { interp.registerFunctions(kCalendarFunctions); }

}  // namespace kvn
