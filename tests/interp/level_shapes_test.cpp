// The shapes of call levels: what lets one compiled expression read the
// variables of every call of a routine by their place.
#include "interp/level_shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvn {
namespace {

Name30 name(const char* text) { return Name30(text); }

// Shapes are compared across levels 1 and 7 of one LevelShapes, where names, types and order agree
// and only the storage addresses differ. Level 3 never had an addition, so it still has the empty
// shape.
TEST(LevelShapes, TheSameAdditionsGiveTheSameShapeAtAnyLevel) {
  LevelShapes shapes;
  int a = 0, b = 0, c = 0, d = 0;
  shapes.added(1, name("N"), ValueType::integer, &a);
  shapes.added(1, name("M"), ValueType::real, &b);
  shapes.added(7, name("N"), ValueType::integer, &c);
  shapes.added(7, name("M"), ValueType::real, &d);
  EXPECT_NE(shapes.shapeAt(1), LevelShapes::kEmpty);
  EXPECT_EQ(shapes.shapeAt(1), shapes.shapeAt(7));
  // Places count from 0 in the order of addition, so M, added second, has place 1, and the same
  // index into storageAt gives back its address.
  EXPECT_EQ(shapes.placeOf(7, &d), 1);
  EXPECT_EQ(shapes.storageAt(7)[1], &d);
  EXPECT_EQ(shapes.shapeAt(3), LevelShapes::kEmpty);

  // Emptied by the routine's end and bound again alike: the same shape.
  const std::uint32_t before = shapes.shapeAt(1);
  shapes.emptied(1);
  EXPECT_EQ(shapes.shapeAt(1), LevelShapes::kEmpty);
  // The addresses now differ from the first binding: N gets &c and M gets &a. The shape must come
  // out as before, while placeOf has to answer for the new addresses.
  shapes.added(1, name("N"), ValueType::integer, &c);
  shapes.added(1, name("M"), ValueType::real, &a);
  EXPECT_EQ(shapes.shapeAt(1), before);
  EXPECT_EQ(shapes.placeOf(1, &a), 1);
}

TEST(LevelShapes, OtherNamesTypesOrOrderGiveOtherShapes) {
  struct Addition {
    const char* name;
    ValueType type;
  };
  const std::vector<std::vector<Addition>> layouts = {
      {{"N", ValueType::integer}, {"M", ValueType::real}},
      {{"M", ValueType::real}, {"N", ValueType::integer}},
      {{"N", ValueType::longint}, {"M", ValueType::real}},
      {{"N", ValueType::integer}, {"K", ValueType::real}},
      {{"N", ValueType::integer}},
      {{"N", ValueType::integer}, {"M", ValueType::real}, {"X", ValueType::byte}},
  };
  LevelShapes shapes;
  int storage = 0;
  std::vector<std::uint32_t> seen;
  // Each layout gets a level of its own, and its shape is compared with those of all the layouts
  // before it. A layout that is only the beginning of another, such as N alone, must differ from
  // it too.
  for (std::size_t level = 0; level < layouts.size(); ++level) {
    for (const Addition& addition : layouts[level]) {
      // One address serves for every variable, so only names, types, order and number can tell the
      // layouts apart.
      shapes.added(static_cast<int>(level), name(addition.name), addition.type, &storage);
    }
    const std::uint32_t shape = shapes.shapeAt(static_cast<int>(level));
    for (const std::uint32_t other : seen) EXPECT_NE(shape, other) << "layout " << level;
    seen.push_back(shape);
  }
}

TEST(LevelShapes, StorageSharedByTwoVariablesHasNoPlace) {
  LevelShapes shapes;
  int shared = 0, own = 0;
  shapes.added(2, name("A"), ValueType::integer, &shared);
  shapes.added(2, name("B"), ValueType::integer, &shared);
  shapes.added(2, name("C"), ValueType::integer, &own);
  // An address that stands for both A and B names no single variable, so the answer is -1, as for
  // an address never added. Both still take up a place, which is why C is at 2.
  EXPECT_EQ(shapes.placeOf(2, &shared), -1);
  EXPECT_EQ(shapes.placeOf(2, &own), 2);
  int elsewhere = 0;
  EXPECT_EQ(shapes.placeOf(2, &elsewhere), -1);
}

TEST(LevelShapes, ForgottenLevelsMatchNothingUntilReset) {
  LevelShapes shapes;
  int a = 0;
  shapes.added(1, name("N"), ValueType::integer, &a);
  shapes.forget();
  EXPECT_EQ(shapes.shapeAt(1), LevelShapes::kUnknown);
  EXPECT_EQ(shapes.shapeAt(4), LevelShapes::kUnknown);
  // Emptying the level and binding it again is not enough after forget(): the shape stays unknown
  // and no place is given until reset(), after which N is at place 0 again.
  shapes.emptied(1);
  shapes.added(1, name("N"), ValueType::integer, &a);
  EXPECT_EQ(shapes.shapeAt(1), LevelShapes::kUnknown);
  EXPECT_EQ(shapes.placeOf(1, &a), -1);
  shapes.reset();
  EXPECT_EQ(shapes.shapeAt(1), LevelShapes::kEmpty);
  shapes.added(1, name("N"), ValueType::integer, &a);
  EXPECT_EQ(shapes.placeOf(1, &a), 0);
}

}  // namespace
}  // namespace kvn
