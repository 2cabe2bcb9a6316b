// Runs the interpreter on a thread with a large stack, so that deeply
// nested script calls and expressions fit (the interpreter itself ends
// nesting deeper than its stack allows with run-time error 202).
#pragma once

#include <cstddef>
#include <functional>

namespace kvn {

inline constexpr std::size_t kInterpreterStackBytes = std::size_t{1} << 30;

// Runs `body` on a new thread with a stack of `stackBytes` and waits for
// it; runs it on the calling thread when no such thread can be made.
void runOnLargeStack(const std::function<void()>& body, std::size_t stackBytes = kInterpreterStackBytes);

}  // namespace kvn
