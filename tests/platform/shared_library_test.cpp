// Libraries opened while the program runs, and which of the graphics
// libraries a run of kavrin loads: only those its drivers need.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/shared_library.h"
#include "support/program_run.h"
#include "test_files.h"

#ifdef KAVRIN_HAVE_GIF
#include <gif_lib.h>
#endif

namespace kvn {
namespace {

TEST(SharedLibrary, FindsFunctionsAndNamesTheFirstThingMissing) {
  SharedLibrary maths("libm.so.6");
  double (*cosine)(double) = nullptr;
  maths.find(cosine, "cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(maths.failure(), "");

  void (*missing)() = nullptr;
  maths.find(missing, "kavrin_no_such_function");
  EXPECT_EQ(missing, nullptr);
  maths.find(cosine, "kavrin_another_missing_function");
  EXPECT_EQ(maths.failure(), "Cannot load kavrin_no_such_function from libm.so.6");

  SharedLibrary absent("libkavrin-no-such-library.so.0");
  EXPECT_EQ(absent.failure(), "Cannot load libkavrin-no-such-library.so.0");
  absent.find(cosine, "cos");
  EXPECT_EQ(cosine, nullptr);
  EXPECT_EQ(absent.failure(), "Cannot load libkavrin-no-such-library.so.0");
}

// The libraries the dynamic loader reports loading (LD_DEBUG=files) in a
// run of kavrin with the given graphics setting and no display.
std::string librariesLoaded(const std::string& graphics) {
  testing::TempFolder dir;
  const std::filesystem::path folder = dir.file("");
  test_support::writeFile(folder / "colour.kvn", "PROCEDURE MAIN\nsetColor(3)\nENDPROC\n");
  test_support::ProgramRun run;
  run.binary = KAVRIN_BIN;
  run.args = {"colour"};
  run.env = {"KAVRIN_GRAPHICS=" + graphics, "LD_DEBUG=files"};
  const test_support::ProgramResult result = test_support::runProgram(run, folder, folder);
  EXPECT_EQ(result.exitCode, 0) << graphics << "\n" << result.output << result.errors;
  return result.errors;
}

TEST(GraphicsLibraries, AreLoadedOnlyForTheDriversThatNeedThem) {
  struct Case {
    std::string graphics;
    std::vector<std::string> loaded;
  };
  const std::vector<Case> cases = {
      {"", {}},  // unset without a display: memory only
      {"none", {}},
      {"trace:t.txt", {}},
#ifdef KAVRIN_HAVE_GIF
      {"gif:d.gif", {"libgif"}},
#endif
#ifdef KAVRIN_HAVE_PNG
      {"png:d.png", {"libpng"}},
#endif
  };
  for (const Case& c : cases) {
    const std::string report = librariesLoaded(c.graphics);
    ASSERT_NE(report.find("file="), std::string::npos) << "no loader report for " << c.graphics;
    for (const std::string library : {"libSDL2", "libgif", "libpng"}) {
      const bool expected = std::find(c.loaded.begin(), c.loaded.end(), library) != c.loaded.end();
      EXPECT_EQ(report.find("file=" + library) != std::string::npos, expected)
          << library << " with KAVRIN_GRAPHICS=" << c.graphics;
    }
  }
}

#ifdef KAVRIN_HAVE_GIF
// The GIF library hidden (an empty file mounted over it, in a mount
// namespace of the run's own): the start fails with a clear report and
// creates no file. Skipped where such namespaces are not allowed.
TEST(GraphicsLibraries, OneMissingWhenTheProgramRunsFailsTheStartClearly) {
  Dl_info gif{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&DGifOpenFileName), &gif), 0);
  const std::filesystem::path library = gif.dli_fname;
  testing::TempFolder dir;
  const std::filesystem::path folder = dir.file("");
  test_support::writeFile(folder / "colour.kvn", "PROCEDURE MAIN\nsetColor(3)\nENDPROC\n");
  test_support::ProgramRun probe;
  probe.binary = "/bin/sh";
  probe.args = {"-c", "unshare -mr sh -c 'mount --bind /dev/null " + library.string() + "'"};
  if (test_support::runProgram(probe, folder, folder).exitCode != 0) {
    GTEST_SKIP() << "no mount namespace of our own";
  }
  test_support::ProgramRun run = probe;
  run.args[1] = "unshare -mr sh -c 'mount --bind /dev/null " + library.string() + " && exec " +
                KAVRIN_BIN + " colour'";
  run.env = {"KAVRIN_GRAPHICS=gif:d.gif"};
  const test_support::ProgramResult result = test_support::runProgram(run, folder, folder);
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_EQ(result.output, "Graphics error: Cannot load " + library.filename().string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "d.gif"));
}
#endif

}  // namespace
}  // namespace kvn
