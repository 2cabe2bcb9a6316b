// Entering and leaving graphics mode at the program's start and end.
#pragma once

namespace kvn {

// Start-up step: registers stopGraphics in front of the end-of-program
// chain and starts the graphics device. A failed start writes
// "Graphics error: " and the driver's text and ends the program with exit
// code 1. On success makes run-time error reports close
// graphics first.
void startGraphics();

// Exit step: leaves graphics mode (completing any recorded files). A
// driver whose file could not be written is reported, "Graphics error: "
// and its text, and the program then ends with exit code 1 unless it
// already ends with another error code.
void stopGraphics();

}  // namespace kvn
