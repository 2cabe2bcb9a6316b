// The generation a cache of lookups at one call depth is checked against:
// it must change with anything a lookup at that depth could find, and it
// may stay across a call one level deeper and across a routine called
// again at the same level with the same parameters.
#include "interp/scope_generations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace kvn {
namespace {

// Two places a parameter's value may be stored.
const std::int16_t kStorage[2] = {};
const void* const kStorageA = &kStorage[0];
const void* const kStorageB = &kStorage[1];

std::vector<BoundVariable> layout(const char* name, const void* storage) {
  return {BoundVariable{Name30(name), ValueType::integer, storage}};
}

// A call at `level`: its parameters bound, then its end.
void call(ScopeGenerations& g, int level, const std::vector<BoundVariable>& bound,
          const std::function<void()>& during = [] {}) {
  const std::uint64_t before = g.bindingStarts(level);
  for (std::size_t i = 0; i < bound.size(); ++i) g.levelChanged(level);
  g.bindingDone(level, before, bound);
  during();
  const bool untouched = g.unchangedSinceBinding(level);
  g.levelChanged(level);
  g.routineEnded(level, untouched);
}

TEST(ScopeGenerations, ACallOneLevelDeeperLeavesTheCallersGeneration) {
  ScopeGenerations g;
  call(g, 1, layout("N", kStorageA));
  const std::uint64_t caller = g.visibleAt(0);
  call(g, 1, layout("N", kStorageA));
  call(g, 1, layout("K", kStorageB));
  EXPECT_EQ(g.visibleAt(0), caller);
  g.levelChanged(0);
  EXPECT_NE(g.visibleAt(0), caller);
}

struct Between {
  const char* what;
  std::vector<BoundVariable> second;
  std::function<void(ScopeGenerations&)> inFirstCall;
  std::function<void(ScopeGenerations&)> afterFirstCall;
  bool sameGeneration;
};

TEST(ScopeGenerations, TheSameBindingAtALevelGetsItsGenerationBackOnlyWhenNothingElseChanged) {
  const auto nothing = [](ScopeGenerations&) {};
  const std::vector<Between> rows = {
      {"the same parameters, storage and types", layout("N", kStorageA), nothing, nothing, true},
      {"other storage", layout("N", kStorageB), nothing, nothing, false},
      {"another name", layout("M", kStorageA), nothing, nothing, false},
      {"a LOCAL declared in the first call", layout("N", kStorageA),
       [](ScopeGenerations& g) { g.levelChanged(1); }, nothing, false},
      {"a global changed between the calls", layout("N", kStorageA), nothing,
       [](ScopeGenerations& g) { g.globalsChanged(); }, false},
      {"a global changed in the first call", layout("N", kStorageA),
       [](ScopeGenerations& g) { g.globalsChanged(); }, nothing, false},
      {"the level changed between the calls", layout("N", kStorageA), nothing,
       [](ScopeGenerations& g) { g.levelChanged(1); }, false},
      {"a deeper call in the first call", layout("N", kStorageA),
       [](ScopeGenerations& g) { call(g, 2, layout("X", kStorageB)); }, nothing, true},
  };
  for (const Between& row : rows) {
    ScopeGenerations g;
    std::uint64_t first = 0;
    call(g, 1, layout("N", kStorageA), [&] {
      first = g.visibleAt(1);
      row.inFirstCall(g);
    });
    row.afterFirstCall(g);
    std::uint64_t second = 0;
    call(g, 1, row.second, [&] { second = g.visibleAt(1); });
    EXPECT_EQ(first == second, row.sameGeneration) << row.what;
    // Never the generation of a state the level was in after the first
    // binding: after a routine's end the level is empty.
    EXPECT_NE(g.visibleAt(1), first) << row.what;
  }
}

}  // namespace
}  // namespace kvn
