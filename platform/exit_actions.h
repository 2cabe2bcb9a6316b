// The end-of-program chain: actions that run whenever the program ends,
// whatever the end (normal, usage text, interpreter error, run-time error).
#pragma once

#include <functional>

namespace kvn {

using ExitAction = std::function<void()>;

// Puts an action in front of the actions registered before it: the most
// recent runs first.
void pushExitAction(ExitAction action);

// Runs the exit actions (each once), flushes the console and ends the
// process with the given exit code (see failProgramEnd).
[[noreturn]] void endProgram(int exitCode);

// A failure found while the program ends (a recording that could not be
// written): the program ends with `exitCode` where it would end with 0.
// An end with another code keeps that code. May be called before
// endProgram (while an error report closes graphics) or from an exit
// action.
void failProgramEnd(int exitCode);

}  // namespace kvn
