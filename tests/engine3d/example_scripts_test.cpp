// The example scripts of examples/, run by the built kavrin on objects
// compiled by the built qel: each runs to its end and draws, and the main
// animation is recorded as a GIF whose frames change from one to the next.
// Small scripts on the same objects show where a recording's frames end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "../platform/test_files.h"

#ifdef KAVRIN_HAVE_GIF
#include <gif_lib.h>
#endif

namespace kvn {
namespace {

using testing::readWholeFile;
using testing::TempFolder;

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Runs a shell command line in `folder`; the program's exit code.
int runIn(const TempFolder& folder, const std::string& command) {
  const int status = std::system(("cd " + quoted(folder.file("")) + " && " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ExampleScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* source : {"cube", "pyramid", "house", "village"}) {
      const std::string path = std::string(SOURCE_DIR) + "/examples/" + source;
      ASSERT_EQ(runIn(folder, quoted(QEL_BIN) + " " + quoted(path) + " /OC+ >/dev/null"), 0) << source;
    }
  }

  // Runs examples/NAME.kvn with the given graphics and no input; the exit
  // code, with standard output left in out.txt and standard error in
  // err.txt.
  int runExample(const std::string& name, const std::string& graphics) {
    const std::string script = std::string(SOURCE_DIR) + "/examples/" + name;
    return runIn(folder, "KAVRIN_GRAPHICS=" + graphics + " timeout 60 " + quoted(KAVRIN_BIN) + " " + quoted(script) +
                             " </dev/null >out.txt 2>err.txt");
  }

  TempFolder folder;
};

TEST_F(ExampleScripts, EachRunsToItsEndAndDraws) {
  for (const char* name : {"spin", "flypast", "scene", "title", "village"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(runExample(name, "trace:trace.txt"), 0);
    EXPECT_EQ(readWholeFile(folder.file("out.txt")), "");
    EXPECT_EQ(readWholeFile(folder.file("err.txt")), "");  // no warning
    const std::string trace = readWholeFile(folder.file("trace.txt"));
    EXPECT_NE(trace.find("\nline "), std::string::npos);
    EXPECT_TRUE(trace.ends_with("close\n"));
  }
  EXPECT_EQ(runExample("hello", "none"), 0);
  EXPECT_EQ(readWholeFile(folder.file("out.txt")), "Hello, world\n");
  EXPECT_EQ(readWholeFile(folder.file("err.txt")), "");
}

TEST_F(ExampleScripts, WithoutItsObjectFileAScriptSaysWhatToCompile) {
  std::filesystem::remove(folder.file("CUBE.3d2"));
  EXPECT_EQ(runExample("spin", "none"), 0);
  EXPECT_EQ(readWholeFile(folder.file("out.txt")), "CUBE.3d2 is missing: compile cube.3dd with  qel cube /OC+\n");
}

#ifdef KAVRIN_HAVE_GIF

// Each frame of a GIF as the whole picture after it is laid over the
// frames before it.
std::vector<std::vector<std::uint8_t>> decodeFrames(const std::string& path) {
  std::vector<std::vector<std::uint8_t>> frames;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return frames;
  if (DGifSlurp(gif) == GIF_OK) {
    const int width = gif->SWidth;
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width * gif->SHeight), 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      const GifImageDesc& d = image.ImageDesc;
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x)
          canvas[static_cast<std::size_t>((d.Top + y) * width + d.Left + x)] = image.RasterBits[y * d.Width + x];
      frames.push_back(canvas);
    }
  }
  DGifCloseFile(gif, &error);
  return frames;
}

constexpr int kWidth = 640;

std::size_t drawnPixels(const std::vector<std::uint8_t>& frame) {
  std::size_t count = 0;
  for (std::uint8_t p : frame) count += p != 0 ? 1 : 0;
  return count;
}

// The width of the box around the drawn pixels: a moving object that only
// moves keeps it (to a pixel); a turning one changes it.
int drawnWidth(const std::vector<std::uint8_t>& frame) {
  int left = kWidth, right = -1;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (frame[i] == 0) continue;
    left = std::min(left, static_cast<int>(i % kWidth));
    right = std::max(right, static_cast<int>(i % kWidth));
  }
  return right - left + 1;
}

TEST_F(ExampleScripts, TheDemoAnimationIsAGifOfChangingFrames) {
  ASSERT_EQ(runExample("spin", "gif:spin.gif"), 0);
  const std::string gif = folder.file("spin.gif");
  EXPECT_LT(std::filesystem::file_size(gif), 2u << 20);
  const auto frames = decodeFrames(gif);
  ASSERT_GE(frames.size(), 100u);
  int narrowest = kWidth, widest = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(drawnPixels(frames[i]), 200u);  // the cube, never an empty screen
    if (i > 0) {
      EXPECT_NE(frames[i], frames[i - 1]);
    }
    narrowest = std::min(narrowest, drawnWidth(frames[i]));
    widest = std::max(widest, drawnWidth(frames[i]));
  }
  EXPECT_GT(widest - narrowest, 20);  // the cube turns
}

TEST_F(ExampleScripts, ATrailIsRecordedStepByStepAndAnEraseAndRedrawPerErase) {
  struct Case {
    const char* name;
    const char* steps;  // the body of MAIN after the objects are loaded
    std::size_t frames;
  };
  const Case cases[] = {
      // Drawn again without erasing: each draw after the first ends a
      // frame; the key wait ends the last.
      {"trail",
       "  setColor(14)\n"
       "  FOR i := 1 TO 6\n"
       "    paint3dObject(\"cube\")\n"
       "    rotate3dObject(\"cube\", \"z\", 15)\n"
       "    move3dObject(\"cube\", \"x\", 40)\n"
       "  ENDFOR\n",
       6},
      // Erased before each redraw: a frame where each erase starts, and
      // the key wait.
      {"erase and redraw",
       "  setColor(14) paint3dObject(\"cube\")\n"
       "  FOR i := 1 TO 4\n"
       "    setColor(0) paint3dObject(\"cube\")\n"
       "    move3dObject(\"cube\", \"x\", 40)\n"
       "    setColor(14) paint3dObject(\"cube\")\n"
       "  ENDFOR\n",
       5},
      // Two objects drawn once each, in two colours: one picture.
      {"scene",
       "  setColor(14) paint3dObject(\"cube\")\n"
       "  setColor(12) paint3dObject(\"pyramid\")\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder.file("frames.kvn"))
        << "PROCEDURE MAIN\n"
           "  VAR i : INTEGER; ok : BOOLEAN ENDVAR\n"
           "  ok := load3dObject(\"cube\", \"CUBE.3d2\", 15)\n"
           "  ok := load3dObject(\"pyramid\", \"PYRAMID.3d2\", 15)\n"
        << c.steps << "ENDPROC\n";
    ASSERT_EQ(runIn(folder, "KAVRIN_GRAPHICS=gif:frames.gif timeout 60 " + quoted(KAVRIN_BIN) +
                                " frames.kvn </dev/null >out.txt 2>&1"),
              0);
    EXPECT_EQ(readWholeFile(folder.file("out.txt")), "");
    const auto frames = decodeFrames(folder.file("frames.gif"));
    EXPECT_EQ(frames.size(), c.frames);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]) << i;
  }
}

#endif

}  // namespace
}  // namespace kvn
