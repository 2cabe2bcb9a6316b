/*
 * Runs a callable on a POSIX thread with a chosen stack size and blocks until it ends, so the
 * caller sees an ordinary synchronous call.
 */
#include "interp/large_stack.h"

#include <pthread.h>

namespace kvn {
namespace {

void* runBody(void* argument) {
  (*static_cast<const std::function<void()>*>(argument))();
  return nullptr;
}

}  // namespace

void runOnLargeStack(const std::function<void()>& body, std::size_t stackBytes) {
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = false;
  if (pthread_attr_init(&attributes) == 0) {
    if (pthread_attr_setstacksize(&attributes, stackBytes) == 0) {
      // Only the address of body is passed; the join below keeps the caller's object alive while
      // the thread uses it.
      started = pthread_create(&thread, &attributes, runBody,
                               const_cast<void*>(static_cast<const void*>(&body))) == 0;
    }
    pthread_attr_destroy(&attributes);
  }
  if (!started) {
    body();
    return;
  }
  pthread_join(thread, nullptr);
}

}  // namespace kvn
