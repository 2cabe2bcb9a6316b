#include "platform/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/exit_actions.h"

namespace kvn {

std::atomic<int> stopSignalReceived{0};

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler shares with the program: only lock-free atomics and
// values set before the handler can run.
std::atomic<int>& receivedSignal = stopSignalReceived;
static_assert(std::atomic<int>::is_always_lock_free);
// An empty input put in place of standard input when a stop signal comes,
// so that a read about to start finds the end of the input at once (a read
// already waiting is interrupted by the signal itself).
int emptyInput = -1;
// The thread whose waiting reads a stop signal must interrupt.
std::atomic<bool> workerKnown{false};
std::atomic<pthread_t> worker;

sigset_t stopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

// Async-signal-safe work only.
void noteStopSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  receivedSignal.compare_exchange_strong(none, signal);
  if (emptyInput >= 0) dup2(emptyInput, STDIN_FILENO);
  if (workerKnown.load()) {
    const pthread_t target = worker.load();
    if (!pthread_equal(pthread_self(), target)) pthread_kill(target, signal);
  }
  errno = savedErrno;
}

bool isIgnored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void installStopSignalHandlers() {
  if (emptyInput < 0) emptyInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  action.sa_mask = stopSignalSet();
  // No SA_RESTART: a read waiting for input returns when the signal comes.
  action.sa_flags = 0;
  for (int signal : kStopSignals) {
    // A signal the program was started with ignored (nohup, a background
    // job) stays ignored.
    if (!isIgnored(signal)) sigaction(signal, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
  takeStopSignals();
}

void holdStopSignals() {
  const sigset_t set = stopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void takeStopSignals() {
  workerKnown.store(false);
  worker.store(pthread_self());
  workerKnown.store(true);
  const sigset_t set = stopSignalSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void endProgramForStopSignal(int signal) { endProgram(stopExitCode(signal)); }

}  // namespace kvn
