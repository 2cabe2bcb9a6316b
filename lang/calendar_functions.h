// The calendar and directory module: the current directory and directory
// management, the program's date and time, and conversions between
// calendar dates and Julian day numbers. None of its functions fails.
#pragma once

namespace kvn {

class Interpreter;

// Registers, in this order: chdir, getdir, mkdir, rmDir, getDate, setDate,
// gettime, setTime, gregToJul, julToGreg.
void registerCalendarFunctions(Interpreter& interp);

}  // namespace kvn
