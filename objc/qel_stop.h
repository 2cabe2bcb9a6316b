// The end of a qel run before its normal end: a source error, a generator
// error, the usage text, a stop signal. Whatever reports the stop has
// written its text; the driver catches it and ends the program with the
// exit code.
#pragma once

#include "platform/stop_signals.h"

namespace kvn::qel {

struct QelStop {
  int exitCode;
};

// A stop signal (Ctrl-C, SIGTERM, SIGHUP) ends the run at the next of
// these checks, with exit code 128 + the signal number; whatever is being
// written is then abandoned (its temporary file removed).
inline void stopOnSignal() {
  if (const int signal = stopSignal()) throw QelStop{stopExitCode(signal)};
}

}  // namespace kvn::qel
