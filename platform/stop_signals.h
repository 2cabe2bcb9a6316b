// The signals that end a run from outside: SIGINT (Ctrl-C, the only way
// to stop a looping script), SIGTERM and SIGHUP. Neither program is killed
// by them: the handler only notes the signal, and the program ends at its
// next check as it ends at a run-time error (files written out and closed,
// graphics completed, console flushed) with exit code 128 + the signal
// number. A read of standard input, waiting or about to wait, ends at once.
//
// The file-size limit signal (SIGXFSZ) is ignored: a write past the limit
// then fails like any other write and is reported as such.
#pragma once

#include <atomic>

namespace kvn {

// Installs the handlers; the calling thread is the one that does the work
// (see takeStopSignals).
void installStopSignalHandlers();

// For a program whose work runs on another thread: the calling thread
// leaves the stop signals to the others (call before starting the worker,
// which inherits the setting and undoes it with takeStopSignals).
void holdStopSignals();
// The calling thread receives the stop signals from now on and is the one
// whose blocking reads they interrupt, whichever thread they reach first.
void takeStopSignals();

// The first stop signal received, or 0: what the handler notes.
extern std::atomic<int> stopSignalReceived;
inline int stopSignal() { return stopSignalReceived.load(std::memory_order_relaxed); }
inline int stopExitCode(int signal) { return 128 + signal; }

[[noreturn]] void endProgramForStopSignal(int signal);

// Ends the program as a run-time error does, without a report, with the
// exit code of the stop signal received; returns when there is none.
// Inline: the machine looks at every loop pass and call.
inline void endProgramOnStopSignal() {
  if (const int signal = stopSignal()) endProgramForStopSignal(signal);
}

}  // namespace kvn
