#include "web/linux_extras.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>

extern "C" int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}

// One thread only: there is never another thread to signal.
extern "C" int pthread_kill(pthread_t, int) { return ESRCH; }
