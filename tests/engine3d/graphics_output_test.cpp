/*
 * Runs the graphics start-up in child processes through gtest's exit tests, since every path under
 * test ends the program. KAVRIN_GRAPHICS picks the device, and the child's exit code, redirected
 * standard output and trace file carry the result back to the parent, which reads the files after
 * the child has ended.
 */
#include "engine3d/graphics_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../platform/test_files.h"
#include "platform/exit_actions.h"
#include "platform/graphics.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

using testing::readWholeFile;
using testing::TempFolder;

// Runs the start-up in a child process with the given setting, standard
// output going to `out`, then `afterwards`.
template <typename Then>
void startThen(const std::string& setting, const std::string& out, Then afterwards) {
  setenv("KAVRIN_GRAPHICS", setting.c_str(), 1);
  if (!std::freopen(out.c_str(), "w", stdout)) std::abort();
  startGraphics();
  afterwards();
}

TEST(GraphicsOutput, AFailedStartIsReportedWithExitCodeOne) {
  TempFolder dir;
  const std::string out = dir.file("out.txt");
  // The lambda would end with code 0, so code 1 shows that startGraphics() itself ended the
  // program.
  EXPECT_EXIT(startThen("bogus", out, [] { endProgram(0); }), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(readWholeFile(out), "Graphics error: Unknown graphics device bogus\n");
}

TEST(GraphicsOutput, EveryEndOfTheProgramClosesGraphicsFirst) {
  TempFolder dir;
  const std::string out = dir.file("out.txt"), trace = dir.file("trace.txt");
  EXPECT_EXIT(startThen("trace:" + trace, out,
                        [] {
                          graphics().line(1, 2, 3, 4);
                          endProgram(0);
                        }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readWholeFile(trace), "init 639 479\nline 1 2 3 4\nclose\n");

  // The trace path is used a second time. The text expected below lacks the first run's line, so
  // it also requires a start to begin the trace afresh.
  EXPECT_EXIT(startThen("trace:" + trace, out, [] { runtimeError(200); }),
              ::testing::ExitedWithCode(200), "");
  EXPECT_EQ(readWholeFile(trace), "init 639 479\nclose\n");
  EXPECT_EQ(readWholeFile(out), "Runtime error 200\n");
}

TEST(GraphicsOutput, TheScreenSizeIsReadAtTheStart) {
  TempFolder dir;
  const std::string out = dir.file("out.txt");
  EXPECT_EXIT(startThen("none", out,
                        [] {
                          // The size is asked for after close(), so it has to outlast the open
                          // device. Code 3 marks a wrong size.
                          graphics().close();
                          std::exit(graphics().largestX() == 639 && graphics().largestY() == 479 ? 0 : 3);
                        }),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kvn
