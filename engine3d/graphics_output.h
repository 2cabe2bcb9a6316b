// Entering and leaving graphics mode at the program's start and end, and
// the screen size the projection scales to.
#pragma once

#include <cstdint>

namespace kvn {

// The largest x and y pixel coordinates of the graphics mode, read once
// when graphics start (639 and 479 until then).
extern std::int16_t maxX;
extern std::int16_t maxY;

// Start-up step: registers stopGraphics in front of the end-of-program
// chain and starts the graphics device. A failed start writes
// "Graphics error: " and the driver's text and ends the program with exit
// code 1. On success reads maxX and maxY and makes run-time error reports
// close graphics first.
void startGraphics();

// Exit step: leaves graphics mode (completing any recorded files). A
// driver whose file could not be written is reported, "Graphics error: "
// and its text, and the program then ends with exit code 1 unless it
// already ends with another error code.
void stopGraphics();

}  // namespace kvn
