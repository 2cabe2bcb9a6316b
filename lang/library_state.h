// The function library's per-interpreter state: the generator behind
// `random`, the handles that `getmem` issues, the program's clock (host
// time plus the offset that `setDate`/`setTime` change) and what the
// shipped modules keep. The interpreter holds one as its member `library`.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "lang/modules/module_state.h"
#include "platform/clock.h"

namespace kvn {

// A 32-bit linear congruential generator. Its seed is 0 when the program
// starts, so every run draws the same sequence unless a script seeds it
// through the system module.
class RandomGenerator {
 public:
  // A number r with 0 <= r < n (0 when n is 0).
  std::uint32_t next(std::uint16_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * n) >> 32);
  }
  std::uint32_t seed() const { return seed_; }
  void reseed(std::uint32_t seed) { seed_ = seed; }

 private:
  std::uint32_t seed_ = 0;
};

// POINTER values are 32-bit handles, not addresses: a block is only ever
// named, never reached, so a handle needs no storage behind it. Handles are
// nonzero (0 is NIL) and unique among the live ones.
class PointerHandles {
 public:
  std::uint32_t issue() {
    do {
      ++last_;
    } while (last_ == 0 || live_.count(last_) != 0);
    live_.insert(last_);
    return last_;
  }
  // False for a handle that was never issued or is already released.
  bool release(std::uint32_t handle) { return live_.erase(handle) != 0; }
  std::size_t liveCount() const { return live_.size(); }

 private:
  std::uint32_t last_ = 0;
  std::unordered_set<std::uint32_t> live_;
};

struct LibraryState {
  RandomGenerator random;
  PointerHandles pointers;
  ProgramClock clock;
  ModuleState modules;
};

}  // namespace kvn
