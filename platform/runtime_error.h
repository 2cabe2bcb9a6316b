// Faults the programs do not report themselves end the program with a
// run-time error: graphics are closed, "Runtime error N" is written and N
// is the exit code.
#pragma once

#include <functional>

namespace kvn {

namespace runtime_codes {
inline constexpr int divisionByZero = 200;
inline constexpr int rangeCheck = 201;
inline constexpr int stackOverflow = 202;
inline constexpr int outOfMemory = 203;
inline constexpr int floatingOverflow = 205;
inline constexpr int invalidFloatingOperation = 207;
inline constexpr int collectionIndex = 213;
inline constexpr int collectionOverflow = 214;
}  // namespace runtime_codes

// What must happen before the report is written (the graphics device
// installs "close graphics" here when it starts).
void setBeforeReportAction(std::function<void()> action);
void runBeforeReportAction();

[[noreturn]] void runtimeError(int code);

// Makes an allocation that cannot be satisfied end the program with
// run-time error 203 instead of aborting: a reserve block is kept and
// released so that the report itself can still be written.
void installOutOfMemoryHandler();

}  // namespace kvn
