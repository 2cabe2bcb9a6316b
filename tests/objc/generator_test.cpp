/*
 * Tests the code generator at two levels. The first tests call it in process, catching QelStop for
 * the exit code and capturing standard output for the message. The file tests run the built qel
 * program through a shell in a temporary directory, then look at its exit code, its output and the
 * object files it leaves.
 */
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
  // A point goes to the index one below its number, so point 1, second in the list, comes first in
  // the block. Lines are not sorted by number; their list order is reversed.
  const SimpleBlock block = simpleBlockOf(def);
  ASSERT_EQ(block.points.size(), 3u);
  EXPECT_EQ(block.points[0].z, 1);
  EXPECT_EQ(block.points[2].z, 3);
  ASSERT_EQ(block.lines.size(), 3u);
  EXPECT_EQ(block.lines[0].FromP, 3);  // the last line of the source first
  EXPECT_EQ(block.lines[2].FromP, 1);
}

// Runs the built qel in `dir` after the shell commands `limits`, its output
// going through a pipe; returns its exit code and output.
int runQelIn(const fs::path& dir, const std::string& limits, std::string& out) {
  // The limits apply only inside the parentheses. cat writes out.txt outside them, so a file size
  // limit of 0 stops qel's own files but not the captured output. The pipeline would return the
  // status of cat, so echo adds qel's status to the text.
  const std::string command = "cd '" + dir.string() + "' && (" + limits + " '" QEL_BIN
                              "' s; echo \"exit $?\") 2>&1 | cat > out.txt";
  if (std::system(command.c_str()) == -1) return -1;
  std::ifstream in(dir / "out.txt");
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  // The last match is taken, because qel's own output could contain the same word earlier.
  const std::size_t last = out.rfind("exit ");
  return last == std::string::npos ? -1 : std::atoi(out.c_str() + last + 5);
}

class QelGeneratorFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("qel-gen-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "s.3dd") << "SIMPLEOBJECT a POINT 1 0 0 0 LINE 1 1\n"
                                     "COMPLEXOBJECT c CHILD a\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(QelGeneratorFiles, FailedWriteOfAnObjectFileIsAGeneratorError) {
  // No file may grow beyond 0 bytes; the write fails instead of ending the
  // program.
  std::string out;
  // An ignored signal stays ignored in the program the shell starts, so qel sees a failed write
  // and can report it.
  EXPECT_EQ(runQelIn(dir_, "trap '' XFSZ; ulimit -f 0;", out), 254);
  EXPECT_NE(out.find("OBJECT Error : simple object file could not be written for A\n"),
            std::string::npos)
      << out;
  // The run stops at the failure for A, before the file for C is made.
  EXPECT_FALSE(fs::exists(dir_ / "C.3ds"));
}

TEST_F(QelGeneratorFiles, ExistingFilesAreReplacedAndADirectoryIsNoFile) {
  // The old file is longer than the new one, so a size of 56 shows that no old bytes remain.
  std::ofstream(dir_ / "A.3d3") << std::string(500, 'x');
  // The link's target cannot be created, as its directory does not exist. The run succeeds only if
  // the link itself is replaced.
  fs::create_symlink("/nonexistent/target", dir_ / "C.3ds");
  std::string out;
  ASSERT_EQ(runQelIn(dir_, "", out), 0) << out;
  EXPECT_EQ(fs::file_size(dir_ / "A.3d3"), 56u);
  EXPECT_FALSE(fs::is_symlink(dir_ / "C.3ds"));
  EXPECT_EQ(fs::file_size(dir_ / "C.3ds"), 64u);

  fs::remove(dir_ / "A.3d3");
  fs::create_directory(dir_ / "A.3d3");
  EXPECT_EQ(runQelIn(dir_, "", out), 254);
  EXPECT_NE(out.find("OBJECT Error : simple object file could not be opened for A\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace kvn::qel
