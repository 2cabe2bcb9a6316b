// Faults the programs do not report themselves end the program with a
// run-time error: graphics are closed, "Runtime error N" is written on the
// console, one line in the form compilers use on standard error says where
// and what ("demo.kvn:12:9: run-time error 200: division by zero"), and N
// is the exit code.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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

// The one way a run ends with a run-time error.
[[noreturn]] void runtimeError(int code);

// The meaning of a run-time error number in words ("division by zero"),
// empty for a number without one.
std::string_view runtimeErrorMeaning(int code);

// Where the program stands, as the location line begins: "demo.kvn:12:9",
// "demo.kvn", or empty for the program's own name. Installed for as long as
// the scope lives; the previous one comes back after it.
class FaultLocationScope {
 public:
  explicit FaultLocationScope(std::function<std::string()> where);
  ~FaultLocationScope();
  FaultLocationScope(const FaultLocationScope&) = delete;
  FaultLocationScope& operator=(const FaultLocationScope&) = delete;

 private:
  std::function<std::string()> previous_;
};

// Makes an allocation that cannot be satisfied end the program with
// run-time error 203 instead of aborting: a reserve block is kept and
// released so that the report itself can still be written.
void installOutOfMemoryHandler();

}  // namespace kvn
