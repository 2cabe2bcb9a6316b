/*
 * Checks a random generator whose sequence is fixed from construction, and a handle table that
 * issues nonzero numbers and takes each back once.
 */
#include "lang/library_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace kvn {
namespace {

// The second draw is 134775814 * 100 / 2^32, about 3.14, hence 3. Limits 1 and 0 give 0 but still
// advance the seed, which the sixth value depends on.
TEST(RandomGenerator, DrawsTheFixedSequenceFromSeedZero) {
  RandomGenerator random;
  // seed 1, 134775814, 3698175183, ... each scaled by n into 0..n-1.
  const std::uint16_t limits[] = {100, 100, 100, 1, 0, 65535};
  const std::uint32_t expected[] = {0, 3, 86, 0, 0, 44016};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(random.next(limits[i]), expected[i]) << "draw " << i;
  RandomGenerator other;
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t r = other.next(37);
    ASSERT_LT(r, 37u);
  }
}

TEST(PointerHandles, IssuesDistinctNonzeroHandlesAndReleasesEachOnce) {
  PointerHandles handles;
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t h = handles.issue();
    EXPECT_NE(h, 0u);
    EXPECT_TRUE(seen.insert(h).second);
  }
  const std::uint32_t first = *seen.begin();
  EXPECT_TRUE(handles.release(first));
  EXPECT_FALSE(handles.release(first));
  EXPECT_FALSE(handles.release(0));
  EXPECT_FALSE(handles.release(123456789));
  // Three refused releases must not lower the count: 100 issued less one released.
  EXPECT_EQ(handles.liveCount(), 99u);
}

}  // namespace
}  // namespace kvn
