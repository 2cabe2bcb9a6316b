/*
 * Follows a wire object from its file through placement to the lines drawn on a recorded screen.
 * Loading fills the points and lines and computes the centre; moves, turns and scalings change the
 * transform and leave the stored points alone until normalize() folds the two together. The
 * transformations also mark the projection stale, and the next draw of an object with lines
 * computes the screen points again. Tests therefore compare world points, obtained by sending the
 * stored points through the transform, or the recorded graphics calls.
 */
#include "engine3d/wire_object3d.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine3d/projection.h"
#include "engine_fixtures.h"

namespace kvn {
namespace {

using testing::readWholeFile;
using testing::RecordedGraphics;
using testing::TempFolder;
using testing::writeNumbers;

void expectPoint(const point3d& got, const point3d& want, double tolerance = 1e-9) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

class WireObject : public ::testing::Test {
 protected:
  Projection projection{639, 479};

  // Loads an object from the given numbers.
  std::unique_ptr<wireObject3d> loaded(std::initializer_list<double> numbers,
                                       std::int16_t colour = 15) {
    // Numbering the files gives each object loaded in a test its own file, so a second load does
    // not overwrite the first one's data.
    const std::string path = dir.file("obj" + std::to_string(++files) + ".3d2");
    writeNumbers(path, numbers);
    auto obj = std::make_unique<wireObject3d>(path, colour);
    EXPECT_EQ(obj->load(), 0);
    return obj;
  }
  // The world points of an object.
  static std::vector<point3d> world(const wireObject3d& obj) {
    std::vector<point3d> w;
    for (const point3d& p : obj.points()) w.push_back(obj.transform().transformPoint(p));
    return w;
  }

  TempFolder dir;
  int files = 0;
};

TEST_F(WireObject, LoadReadsPointsLinesAndComputesTheCentre) {
  // The centre is the mean of the points: x is (0 + 3 + 0) / 3 = 1, y is 6 / 3 = 2 and z is 9 / 3
  // = 3.
  auto obj = loaded({3, 0, 0, 0, 3, 0, 0, 0, 6, 9, 2, 1, 2, 3, 1});
  EXPECT_EQ(obj->pointCount(), 3);
  EXPECT_EQ(obj->lineCount(), 2);
  EXPECT_EQ(obj->screenPts().size(), 3u);
  EXPECT_FALSE(obj->projected());
  expectPoint(obj->centre(), {1, 2, 3});
  EXPECT_EQ(obj->lines()[1].FromP, 3);
  EXPECT_EQ(obj->lines()[1].ToP, 1);
}

TEST_F(WireObject, CountsAndPointNumbersAreTruncated) {
  auto obj = loaded({3.7, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1.9, 1.999, 3.2});
  EXPECT_EQ(obj->pointCount(), 3);
  ASSERT_EQ(obj->lineCount(), 1);
  EXPECT_EQ(obj->lines()[0].FromP, 1);
  EXPECT_EQ(obj->lines()[0].ToP, 3);
}

TEST_F(WireObject, AFailedLoadKeepsNothingAndReturnsItsCode) {
  std::filesystem::create_directory(dir.file("folder"));
  struct Case { std::string name; std::vector<double> numbers; bool write; int code; };
  const Case cases[] = {
      {"missing.3d2", {}, false, 2},
      {"no/such/folder/x.3d2", {}, false, 3},
      {"folder", {}, false, 5},
      {"short.3d2", {3, 0, 0, 0, 1, 1, 1}, true, 100},           // two of three points
      {"nolines.3d2", {2, 0, 0, 0, 1, 1, 1}, true, 100},         // line count missing
      {"zero.3d2", {0, 0}, true, 106},                            // no points
      {"badend.3d2", {2, 0, 0, 0, 1, 1, 1, 1, 1, 3}, true, 106},  // line end 3 of 2 points
      {"toomany.3d2", {256}, true, 106},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    // Cases without a file to write fail on opening: the path is missing, lies in a missing folder
    // or is the folder made above. The others open and fail on their numbers.
    if (c.write) {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      for (double n : c.numbers) writeNumber(f, NumberEncoding::real6, n);
      std::fclose(f);
    }
    wireObject3d obj(path, 15);
    EXPECT_EQ(obj.load(), c.code) << c.name;
    EXPECT_EQ(obj.pointCount(), 0) << c.name;
    EXPECT_EQ(obj.lineCount(), 0) << c.name;
    EXPECT_TRUE(obj.screenPts().empty()) << c.name;
  }
}

TEST_F(WireObject, AComplexObjectFileLoadsAsOneObjectOnlyWhenAskedFor) {
  // Two children of one point each and a line to itself, at 0 and at 10.
  const std::string group = dir.file("group.3ds");
  // After the child count 2, each child is a point count of 1, its coordinates, a line count of 1
  // and the ends 1 and 1. The second child's ends become 2 once the children are joined.
  writeNumbers(group, {2, 1, 0, 0, 0, 1, 1, 1, 1, 10, 20, 30, 1, 1, 1});
  wireObject3d asGroup(group, 15, ObjectFileKind::complex);
  ASSERT_EQ(asGroup.load(), 0);
  EXPECT_EQ(asGroup.pointCount(), 2);
  EXPECT_EQ(asGroup.lines()[1].FromP, 2);
  expectPoint(asGroup.centre(), {5, 10, 15});
  // Half a turn about (5, 10, 15) takes x from 10 to 5 - 5 = 0 and y from 20 to 10 - 10 = 0, and
  // leaves z at 30.
  asGroup.rotate(axisType::z, 180);  // about the group's centre
  expectPoint(world(asGroup)[1], {0, 0, 30});

  wireObject3d asSimple(group, 15);
  // Read as a simple object, the same numbers give the points (1, 0, 0) and (0, 1, 1) and one line
  // from 1 to 10. Point 10 does not exist, hence 106.
  EXPECT_EQ(asSimple.load(), 106);
  wireObject3d simpleAsGroup(loaded({1, 0, 0, 0, 0})->fileName(), 15, ObjectFileKind::complex);
  EXPECT_EQ(simpleAsGroup.load(), 106);  // one child, whose block has no points
  EXPECT_EQ(simpleAsGroup.pointCount(), 0);
}

TEST_F(WireObject, SaveAfterLoadWritesTheSameBytes) {
  auto obj = loaded({3, 1.5, -2, 1e10, 0, 0.1, 7, -3, 4, 5, 3, 1, 2, 2, 3, 3, 1});
  obj->rotate(axisType::z, 30);  // placement is not saved
  const std::string original = readWholeFile(obj->fileName());
  const std::string copy = dir.file("copy.3d2");
  std::filesystem::copy_file(obj->fileName(), copy);
  // With the source file gone, the bytes compared below can come only from save(). The value 0.1
  // was already rounded to six bytes when the file was first written, so writing it again changes
  // nothing.
  std::filesystem::remove(obj->fileName());
  ASSERT_EQ(obj->save(), 0);
  EXPECT_EQ(readWholeFile(obj->fileName()), original);
  EXPECT_EQ(original.size(), 17u * 6u);

  wireObject3d nowhere(dir.file("no/folder/x.3d2"), 1);
  EXPECT_EQ(nowhere.save(), 3);
}

TEST_F(WireObject, MoveToStepsInWholeNumbers) {
  struct Case { point3d target; point3d centre; };
  const Case cases[] = {
      {{10.4, 0, 0}, {10, 0, 0}},
      {{2.5, -2.5, 0}, {3, -3, 0}},
      {{0.49, -0.5, 100000.6}, {0, -1, 100001}},  // far targets are not cut to 16 bits
  };
  for (const Case& c : cases) {
    // The centre starts at the origin, so the rounded step is also the final position: a target of
    // 2.5 gives 3 and -0.5 gives -1, halves going away from zero.
    auto obj = loaded({2, -1, 0, 0, 1, 0, 0, 1, 1, 2});
    obj->moveTo(c.target.x, c.target.y, c.target.z);
    expectPoint(obj->centre(), c.centre);
    // Computing the centre anew has to agree with the one moveTo() kept up to date, or later turns
    // and scalings would act about the wrong point.
    obj->computeCentre();
    expectPoint(obj->centre(), c.centre);
  }
}

TEST_F(WireObject, ScaleAndRotateActAboutTheCentre) {
  auto obj = loaded({2, 0, 0, 0, 2, 0, 0, 1, 1, 2});
  // About the centre x = 1, the ends go to 1 + (0 - 1) * 2 = -1 and 1 + (2 - 1) * 2 = 3. Scaling
  // about the origin would give 0 and 4 and move the centre.
  obj->scaleAxis(axisType::x, 2);
  auto w = world(*obj);
  expectPoint(w[0], {-1, 0, 0});
  expectPoint(w[1], {3, 0, 0});
  expectPoint(obj->centre(), {1, 0, 0});

  auto cube = loaded({2, 9, 10, 10, 11, 10, 10, 1, 1, 2});  // centre (10, 10, 10)
  cube->rotate(axisType::z, 90);
  w = world(*cube);
  expectPoint(w[0], {10, 9, 10});
  expectPoint(w[1], {10, 11, 10});
  // Turns add up about the world axes through the centre. The first point's offset (-1, 0, 0)
  // became (0, -1, 0) after z; x now takes it to (0, 0, -1), and y then to (-1, 0, 0).
  cube->rotate(axisType::x, 90);
  w = world(*cube);
  expectPoint(w[0], {10, 10, 9});
  cube->rotate(axisType::y, 90);
  w = world(*cube);
  expectPoint(w[0], {9, 10, 10});

  auto all = loaded({2, 0, 0, 0, 2, 2, 2, 1, 1, 2});
  all->scale(3, 1, 0.5);
  w = world(*all);
  expectPoint(w[0], {-2, 0, 0.5});
  expectPoint(w[1], {4, 2, 1.5});
}

TEST_F(WireObject, RotationAndMoveCommute) {
  auto a = loaded({3, 1, 2, 3, -4, 5, 0, 2, 2, 2, 1, 1, 2});
  auto b = loaded({3, 1, 2, 3, -4, 5, 0, 2, 2, 2, 1, 1, 2});
  // The order does not matter because the turn is about the object's own centre, which travels
  // with the move. About the world origin the two results would differ.
  a->rotate(axisType::y, 37);
  a->moveAxis(axisType::x, 12.5);
  b->moveAxis(axisType::x, 12.5);
  b->rotate(axisType::y, 37);
  const auto wa = world(*a), wb = world(*b);
  for (std::size_t i = 0; i < wa.size(); ++i) expectPoint(wa[i], wb[i]);
}

TEST_F(WireObject, AnUnknownAxisChangesNothingButMarksTheProjectionStale) {
  RecordedGraphics screen;
  auto obj = loaded({2, 0, 0, 0, 1, 1, 1, 1, 1, 2});
  // Drawing first makes projected() true, so the false seen later has to come from the calls with
  // unknown axes. The comparisons use a tolerance of 0, as even a rounding difference would mean
  // that the transform was touched.
  obj->draw(projection);
  ASSERT_TRUE(obj->projected());
  const auto before = world(*obj);
  obj->rotate(3, 45);
  obj->moveAxis(3, 10);
  obj->scaleAxis(7, 2);
  EXPECT_FALSE(obj->projected());
  const auto after = world(*obj);
  for (std::size_t i = 0; i < before.size(); ++i) expectPoint(after[i], before[i], 0);
  expectPoint(obj->centre(), {0.5, 0.5, 0.5}, 0);
}

TEST_F(WireObject, NormalizeFoldsThePlacementIntoThePoints) {
  auto obj = loaded({2, 10, 0, 0, 12, 0, 0, 1, 1, 2});
  obj->rotate(axisType::z, 90);
  // The turn about the centre (11, 0, 0) puts the points at (11, -1, 0) and (11, 1, 0).
  // normalize() stores them relative to that centre and resets both centre and transform, so the
  // object ends up at the origin, still turned.
  obj->normalize();
  expectPoint(obj->centre(), {0, 0, 0}, 0);
  expectPoint(obj->points()[0], {0, -1, 0});
  expectPoint(obj->points()[1], {0, 1, 0});
  expectPoint(obj->transform().transformPoint({1, 2, 3}), {1, 2, 3}, 0);
}

// Counts the projections draw asks for.
class CountingObject : public wireObject3d {
 public:
  using wireObject3d::wireObject3d;
  // Counts and then passes the call on. The base class's draw reaches this override through
  // virtual dispatch, so the real projection still takes place.
  void project(const Projection& projection) override {
    ++projections;
    wireObject3d::project(projection);
  }
  int projections = 0;
};

TEST_F(WireObject, DrawProjectsOncePerChangeAndDrawsLinesInListOrder) {
  RecordedGraphics screen;
  writeNumbers(dir.file("c.3d2"), {3, 100, 0, 0, 0, 100, 0, 0, 0, 0, 2, 1, 2, 3, 1});
  CountingObject obj(dir.file("c.3d2"), 4);
  ASSERT_EQ(obj.load(), 0);
  obj.moveTo(0, 0, 0);  // the centre was (33.3, 33.3, 0): moves by (-33, -33, 0)
  // Undoes the step of -33, so the pixels are those of the points as loaded. Two moves before the
  // first painting cost one projection, because a move just marks it stale.
  obj.moveBy(33, 33, 0);
  obj.paint(projection);
  obj.draw(projection);
  EXPECT_EQ(obj.projections, 1);
  EXPECT_EQ(screen.take(),
            "color 4\n"
            "line 365 273 274 273\n"
            "line 320 240 365 273\n"
            "line 365 273 274 273\n"
            "line 320 240 365 273\n");
  // Erasing draws the same lines in colour 0 from the stored screen points, so it covers the
  // pixels drawn before.
  obj.erase(projection);
  EXPECT_EQ(screen.take(), "color 0\nline 365 273 274 273\nline 320 240 365 273\n");
  // A move by 0 still marks the projection stale, which makes the next draw project again.
  obj.moveAxis(axisType::z, 0);
  obj.draw(projection);
  EXPECT_EQ(obj.projections, 2);
}

TEST_F(WireObject, APerspectiveSwitchTakesEffectAtTheNextTransformation) {
  RecordedGraphics screen;
  auto obj = loaded({2, 0, 0, 0, 100, 100, 500, 1, 1, 2});
  // The two moves cancel, leaving the points at (0, 0, 0) and (100, 100, 500).
  obj->moveBy(-50, -50, -250);
  obj->moveBy(50, 50, 250);
  obj->draw(projection);
  const std::string parallel = screen.take();
  // The object is not told of the switch, so its screen points stay valid and the next draw
  // repeats the parallel picture. The zero move below forces the new projection.
  projection.setPerspective(true);
  obj->draw(projection);
  EXPECT_EQ(screen.take(), parallel);
  obj->moveAxis(axisType::x, 0);
  obj->draw(projection);
  EXPECT_EQ(screen.take(), "line 320 240 447 144\n");
}

TEST_F(WireObject, AnObjectWithoutLinesDrawsNothingAndIsNeverProjected) {
  RecordedGraphics screen;
  writeNumbers(dir.file("p.3d2"), {2, 0, 0, 0, 1, 1, 1, 0});
  CountingObject obj(dir.file("p.3d2"), 4);
  ASSERT_EQ(obj.load(), 0);
  // Without lines no screen points are needed, so projecting is skipped. The colour recorded below
  // comes from paint(), which sets it even when there is nothing to draw.
  obj.draw(projection);
  obj.paint(projection);
  EXPECT_EQ(obj.projections, 0);
  EXPECT_EQ(screen.take(), "color 4\n");
  // This object is never loaded; drawing it has to cope with empty lists.
  CountingObject empty(dir.file("none.3d2"), 4);
  empty.draw(projection);
  EXPECT_EQ(empty.projections, 0);
}

}  // namespace
}  // namespace kvn
