// The calendar and directory module: the current directory and directory
// management, the program's date and time, and conversions between
// calendar dates and Julian day numbers. None of its functions fails.
#pragma once

#include <span>

#include "lang/library_function.h"

namespace kvn {

// In this order: chdir, getdir, mkdir, rmDir, getDate, setDate, gettime,
// setTime, gregToJul, julToGreg.
std::span<const LibraryFunction> calendarFunctions();

}  // namespace kvn
