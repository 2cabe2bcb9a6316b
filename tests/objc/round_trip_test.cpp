// The example sources compiled by the built qel load in the object model
// of kavrin as they were defined, and a complex file reads back as its
// children's blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine3d/object_file.h"
#include "engine3d/wire_object3d.h"

namespace kvn {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The examples are compiled once for the whole suite, and the tests read the results from the one
// folder that dir_ points to. The process id in the folder's name keeps simultaneous runs apart.
class ExampleObjects : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("qel-examples-" + std::to_string(::getpid())));
    fs::create_directories(*dir_);
    for (const char* name : {"cube", "pyramid", "house", "village"}) {
      fs::copy_file(fs::path(SOURCE_DIR) / "examples" / (std::string(name) + ".3dd"),
                    *dir_ / (std::string(name) + ".3dd"));
      // qel runs inside the folder because it is given a bare name such as cube, and the tests
      // look for CUBE.3d2 there. The && makes a failed cd fail the whole command, so status 0
      // means that both steps worked.
      const std::string command =
          "cd '" + dir_->string() + "' && '" QEL_BIN "' " + name + " /OC+ > /dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << name;
    }
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static fs::path* dir_;
};

fs::path* ExampleObjects::dir_ = nullptr;

TEST_F(ExampleObjects, SimpleObjectsLoadWithTheirPointsAndLines) {
  struct Case {
    const char* file;
    int points;
    int lines;
  };
  for (const Case& c : {Case{"CUBE.3d2", 8, 12}, Case{"PYRAMID.3d2", 5, 8},
                        Case{"HOUSE.3d2", 14, 20}, Case{"HUT.3d2", 10, 17},
                        Case{"FIR.3d2", 12, 17}}) {
    wireObject3d object((*dir_ / c.file).string(), 15);
    ASSERT_EQ(object.load(), 0) << c.file;
    EXPECT_EQ(object.pointCount(), c.points) << c.file;
    EXPECT_EQ(object.lineCount(), c.lines) << c.file;
    // Loaded and saved again, the file is byte for byte the same.
    const fs::path copy = *dir_ / (std::string("copy-") + c.file);
    // This object carries the path of the copy but is filled from the stream of the original, so
    // save() writes the copy and leaves the original untouched for the comparison.
    wireObject3d again(copy.string(), 15);
    std::FILE* in = std::fopen((*dir_ / c.file).c_str(), "rb");
    ASSERT_EQ(again.readFrom(in), 0);
    std::fclose(in);
    ASSERT_EQ(again.save(), 0);
    EXPECT_EQ(fileBytes(copy), fileBytes(*dir_ / c.file)) << c.file;
  }
  wireObject3d cube((*dir_ / "CUBE.3d2").string(), 15);
  ASSERT_EQ(cube.load(), 0);
  // points() is indexed from 0, but the 8 in ToP below names the last of the cube's 8 points: line
  // ends count from 1.
  EXPECT_EQ(cube.points()[0].x, -60);
  EXPECT_EQ(cube.points()[6].z, 60);
  EXPECT_EQ(cube.lines()[0].FromP, 4);  // the last LINE of the source first
  EXPECT_EQ(cube.lines()[0].ToP, 8);
}

TEST_F(ExampleObjects, ComplexObjectHoldsItsChildrenLastFirstAtTheirOffsets) {
  std::FILE* f = std::fopen((*dir_ / "VILLAGE.3ds").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  double children = 0;
  ASSERT_EQ(readNumber(f, NumberEncoding::real6, children), 0);
  EXPECT_EQ(children, 7);
  SimpleBlock fir;
  ASSERT_EQ(readSimpleBlock(f, NumberEncoding::real6, fir), 0);
  ASSERT_EQ(fir.points.size(), 12u);
  // The block holds points with the child's offset already added: taking off (300, 200, 0) leaves
  // (0, 0, -30) as the fir's own first point.
  EXPECT_EQ(fir.points[0].x, 300);  // the fir placed last, at (300, 200, 0)
  EXPECT_EQ(fir.points[0].y, 200);
  EXPECT_EQ(fir.points[0].z, -30);
  // The fir was child 1, so six more blocks make up the count of 7. The read after them must then
  // find the end of the file.
  for (int i = 2; i <= 7; ++i) {
    SimpleBlock block;
    ASSERT_EQ(readSimpleBlock(f, NumberEncoding::real6, block), 0) << "child " << i;
  }
  double extra = 0;
  EXPECT_EQ(readNumber(f, NumberEncoding::real6, extra), kObjectFileReadPastEnd);
  std::fclose(f);
}

}  // namespace
}  // namespace kvn
