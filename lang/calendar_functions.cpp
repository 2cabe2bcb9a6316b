/*
 * Gives scripts the date, the time, calendar conversions and directory calls as a table of
 * functions. A callback defined here takes its arguments from the call area by slot, lets the
 * library's clock or the calendar conversions do the work, and puts results into longResult or
 * back through its VAR arguments. It then sets the success flag to 1, whatever the clock or the
 * conversion answered.
 */
#include "lang/calendar_functions.h"

#include <cstdint>
#include <initializer_list>

#include "lang/directory_functions.h"
#include "lang/library_context.h"
#include "lang/library_function.h"
#include "tables/calendar.h"

namespace kvn {
namespace {

// Returns a reference, so the same helper reads an argument and writes a VAR one. The slot's type
// is not checked: the table row must declare it as a WORD.
std::uint16_t& wordArgument(LibraryContext& context, int slot) {
  return context.callArea.arguments[slot].word();
}

std::int32_t& longArgument(LibraryContext& context, int slot) {
  return context.callArea.arguments[slot].longint();
}

// Delivers four readings of the clock into the VAR WORD arguments 1 to 4.
void deliverWords(LibraryContext& context, std::initializer_list<int> values) {
  int slot = 0;
  for (const int value : values) wordArgument(context, slot++) = static_cast<std::uint16_t>(value);
  context.callArea.successFlag = 1;
}

// getDate(VAR year, VAR month, VAR day, VAR dayOfWeek): the program's date.
void getDate(LibraryContext& context) {
  // One reading serves all four values, so they belong to the same moment even when midnight
  // passes during the call.
  const ClockReading now = context.library.clock.now();
  deliverWords(context, {now.year, now.month, now.day, now.dayOfWeek});
}

// setDate(VAR year, VAR month, VAR day): a refused date is ignored.
void setDate(LibraryContext& context) {
  context.library.clock.setDate(wordArgument(context, 0), wordArgument(context, 1), wordArgument(context, 2));
  context.callArea.successFlag = 1;
}

void getTime(LibraryContext& context) {
  const ClockReading now = context.library.clock.now();
  deliverWords(context, {now.hour, now.minute, now.second, now.hundredths});
}

// setTime(VAR hour, VAR minute, VAR second, VAR hundredths): a refused
// time is ignored.
void setTime(LibraryContext& context) {
  context.library.clock.setTime(wordArgument(context, 0), wordArgument(context, 1), wordArgument(context, 2),
                               wordArgument(context, 3));
  context.callArea.successFlag = 1;
}

void gregorianToJulian(LibraryContext& context) {
  context.callArea.longResult = gregToJul(longArgument(context, 0), longArgument(context, 1), longArgument(context, 2));
  context.callArea.successFlag = 1;
}

// julToGreg(julianDay, VAR month, VAR day, VAR year).
void julianToGregorian(LibraryContext& context) {
  std::int32_t month = 0, day = 0, year = 0;
  julToGreg(longArgument(context, 0), month, day, year);
  longArgument(context, 1) = month;
  longArgument(context, 2) = day;
  longArgument(context, 3) = year;
  context.callArea.successFlag = 1;
}

using namespace parameter;

// The parameters must cover the slots a callback touches: deliverWords writes slots 0 to 3, so
// getDate and gettime need four varWord entries. The longint and varLongint entries match the
// slots read or written through longArgument.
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

std::span<const LibraryFunction> calendarFunctions() { return kCalendarFunctions; }

}  // namespace kvn
