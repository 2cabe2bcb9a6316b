// The end of a qel run before its normal end: a source error, a generator
// error, the usage text, a stop signal. Whatever reports the stop has
// written its text; the driver catches it and ends the program with the
// exit code.
#pragma once

#include "platform/stop_signals.h"

namespace kvn::qel {

// qel's exit codes; a stop signal N ends it with 128 + N instead.
enum class ExitCode : int {
  done = 0,
  usage = 1,                    // the usage text was shown
  fileNotOpened = 2,            // the source or a temporary module file cannot be opened or written
  outputNameHasExtension = 40,  // the output file argument has an extension
  commandError = 100,           // a command or a required word of the source is missing or wrong
  noGenerator = 200,            // the host language has no generator
  generatorError = 254,         // an object file cannot be written
  definitionError = 255,        // an object's definition is wrong or not supported
};

struct QelStop {
  int exitCode;
};

// Ends the run with `code`; whoever stops has written its text.
[[noreturn]] inline void stopWith(ExitCode code) { throw QelStop{static_cast<int>(code)}; }

// A stop signal (Ctrl-C, SIGTERM, SIGHUP) ends the run at the next of
// these checks, with exit code 128 + the signal number; whatever is being
// written is then abandoned (its temporary file removed).
inline void stopOnSignal() {
  if (const int signal = stopSignal()) throw QelStop{stopExitCode(signal)};
}

}  // namespace kvn::qel
