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
// process with the given exit code.
[[noreturn]] void endProgram(int exitCode);

}  // namespace kvn
