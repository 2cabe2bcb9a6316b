#include "objc/code_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "objc/definitions.h"
#include "objc/object_generator.h"
#include "objc/qel_stop.h"

namespace kvn::qel {
namespace {

namespace fs = std::filesystem;

TEST(QelGenerator, HostLanguageWithoutGeneratorStopsWith200) {
  QelOptions options;
  options.hostLanguage = "FORTRAN";
  SymbolTables tables;
  testing::internal::CaptureStdout();
  try {
    runCodeGenerator(options, tables);
    ADD_FAILURE() << "no stop";
  } catch (const QelStop& stop) {
    EXPECT_EQ(stop.exitCode, 200);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR - Generator for FORTRAN not implemented yet.\n");

  options.hostLanguage = "SRCPASCAL";
  EXPECT_NO_THROW(runCodeGenerator(options, tables));
}

TEST(QelGenerator, GenErrorNamesTheHostLanguage) {
  QelOptions options;
  SymbolTables tables;
  generate3dObject generator(tables, options);
  EXPECT_EQ(generator.hostLanguage(), "OBJECT");
  testing::internal::CaptureStdout();
  try {
    generator.genError("x");
  } catch (const QelStop& stop) {
    EXPECT_EQ(stop.exitCode, 254);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "OBJECT Error : x\n");
}

TEST(QelGenerator, BlockPlacesPointsByNumberAndLinesInListOrder) {
  simpleObjectParm def;
  def.pointList = {{3, 0, 0, 3}, {1, 0, 0, 1}, {2, 0, 0, 2}};
  def.lineList = {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}};
  const SimpleBlock block = simpleBlockOf(def);
  ASSERT_EQ(block.points.size(), 3u);
  EXPECT_EQ(block.points[0].z, 1);
  EXPECT_EQ(block.points[2].z, 3);
  ASSERT_EQ(block.lines.size(), 3u);
  EXPECT_EQ(block.lines[0].FromP, 3);  // the last line of the source first
  EXPECT_EQ(block.lines[2].FromP, 1);
}

// Runs the built qel in `dir`; returns its exit code and output.
int runQelIn(const fs::path& dir, const std::string& args, std::string& out) {
  const std::string command =
      "cd '" + dir.string() + "' && '" QEL_BIN "' " + args + " > out.txt 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(dir / "out.txt");
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QelGenerator, FailedWriteOfAnObjectFileIsAGeneratorError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const fs::path dir = fs::temp_directory_path() / ("qel-gen-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "s.3dd") << "SIMPLEOBJECT a POINT 1 0 0 0 LINE 1 1\n"
                                  "COMPLEXOBJECT c CHILD a\n";
  fs::create_symlink("/dev/full", dir / "A.3d3");
  std::string out;
  EXPECT_EQ(runQelIn(dir, "s", out), 254);
  EXPECT_NE(out.find("OBJECT Error : simple object file could not be written for A\n"),
            std::string::npos)
      << out;
  EXPECT_FALSE(fs::exists(dir / "C.3ds"));

  fs::remove(dir / "A.3d3");
  fs::create_symlink("/dev/full", dir / "C.3ds");
  EXPECT_EQ(runQelIn(dir, "s", out), 254);
  EXPECT_NE(out.find("OBJECT Error : complex object file could not be "), std::string::npos)
      << out;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kvn::qel
