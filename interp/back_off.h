// When work that could not be done (a routine that could not be
// compiled) is tried again. The first few failures are free; after them
// each failure makes the site pass over twice as many chances as before,
// up to a ceiling, before it tries again. So a site that keeps failing
// costs a bounded share of its runs, and one whose failure passes is
// tried again: nothing is given up for good.
#pragma once

#include <cstdint>

namespace kvn {

class BackOff {
 public:
  explicit BackOff(std::uint16_t freeFailures) : freeFailures_(freeFailures) {}

  // At a chance to learn: whether the site still waits (this chance is
  // passed over).
  bool waiting() {
    if (wait_ == 0) return false;
    --wait_;
    return true;
  }

  // A learning that failed, or work learnt again because it no longer held.
  void failed() {
    if (failures_ < freeFailures_) {
      ++failures_;
      return;
    }
    wait_ = nextWait_;
    if (nextWait_ < kCeiling) nextWait_ = static_cast<std::uint16_t>(nextWait_ * 2);
  }

 private:
  // The longest wait, in chances passed over: at most one learning in so
  // many runs of a site that never settles.
  static constexpr std::uint16_t kCeiling = 256;
  std::uint16_t freeFailures_;
  std::uint16_t failures_ = 0;
  std::uint16_t wait_ = 0;
  std::uint16_t nextWait_ = 2;
};

}  // namespace kvn
