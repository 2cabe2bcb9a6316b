// The device's operations beyond lines: clearing the screen, text,
// pauses and the script's key reads, as the drivers and the trace see
// them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/graphics.h"
#include "platform/graphics_driver.h"
#include "test_files.h"

namespace kvn {
namespace {

using testing::readWholeFile;
using testing::TempFolder;

// Records the frames and pauses a driver receives.
class FrameLog : public GraphicsDriver {
 public:
  explicit FrameLog(std::string& log) : log_(log) {}
  bool start(int&, std::string&) override { return true; }
  void frameComplete(const Framebuffer& screen) override {
    log_ += "frame(" + std::to_string(screen.pixel(0, 0)) + ") ";
  }
  void paused(long millis, const Framebuffer&) override { log_ += "pause " + std::to_string(millis) + " "; }

 private:
  std::string& log_;
};

// Standard input read from `text` for as long as this lives.
class InputFrom {
 public:
  explicit InputFrom(const std::string& text) {
    saved_ = stdin;
    stdin = std::tmpfile();
    std::fputs(text.c_str(), stdin);
    std::rewind(stdin);
  }
  ~InputFrom() {
    std::fclose(stdin);
    stdin = saved_;
  }

 private:
  std::FILE* saved_;
};

TEST(ScreenOperations, TheTraceRecordsClearsTextsAndPauses) {
  TempFolder dir;
  const std::string path = dir.file("trace.txt");
  GraphicsDevice device;
  device.clearScreen(4);  // before the start: nothing happens
  device.start(("trace:" + path).c_str());
  device.clearScreen(256 + 1);
  device.drawText(-3, 470, "say \"hi\"\\\x01\xFF");
  device.pause(250);
  device.pause(-5);
  device.close();
  EXPECT_EQ(readWholeFile(path),
            "init 639 479\n"
            "clear 1\n"
            "text -3 470 \"say \\\"hi\\\"\\\\\\x01\\xFF\"\n"
            "pause 250\n"
            "pause 0\n"
            "close\n");
}

TEST(ScreenOperations, ClearingAndPausingAfterDrawingEndAFrame) {
  std::string log;
  GraphicsDevice device;
  std::vector<std::unique_ptr<GraphicsDriver>> drivers;
  drivers.push_back(std::make_unique<FrameLog>(log));
  device.start(std::move(drivers));
  device.clearScreen(2);           // the first picture: the cleared screen
  device.pause(30);                // shown for 30 ms
  device.pause(20);                // nothing new: the same frame longer
  EXPECT_EQ(log, "frame(2) pause 30 pause 20 ");
  log.clear();
  device.setColour(9);
  device.drawText(0, 0, "\x01");   // the empty box lights (0, 1), not (0, 0)
  EXPECT_EQ(device.screen().pixel(1, 0), 9);
  device.clearScreen(0);           // the text's frame ends first
  EXPECT_EQ(device.screen().pixel(1, 0), 0);
  EXPECT_EQ(device.colour(), 9);   // the drawing colour stays
  device.line(0, 0, 0, 0);
  device.pause(0);
  EXPECT_EQ(log, "frame(2) frame(9) pause 0 ");
  device.close();
}

TEST(ScreenOperations, APauseWithGraphicsClosedWaits) {
  GraphicsDevice device;
  const auto start = std::chrono::steady_clock::now();
  device.pause(60);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

TEST(ScreenOperations, KeysComeFromStandardInputWithoutAWindowAndItsEndIsAKey) {
  GraphicsDevice device;
  device.start("none");
  {
    InputFrom input("q\n");
    EXPECT_TRUE(device.keyWaiting());
    EXPECT_TRUE(device.keyWaiting());  // looking takes nothing
    EXPECT_EQ(device.nextKey(), 'q');
    EXPECT_EQ(device.nextKey(), '\n');
    EXPECT_TRUE(device.keyWaiting());  // the end of the input
    EXPECT_EQ(device.nextKey(), 26);
  }
  device.close();
}

TEST(ScreenOperations, NoKeyIsWaitingOnAnOpenEmptyInput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::FILE* saved = stdin;
  stdin = fdopen(ends[0], "r");
  GraphicsDevice device;
  EXPECT_FALSE(device.keyWaiting());
  ASSERT_EQ(write(ends[1], "k", 1), 1);
  EXPECT_TRUE(device.keyWaiting());
  EXPECT_EQ(device.nextKey(), 'k');
  EXPECT_FALSE(device.keyWaiting());
  close(ends[1]);
  EXPECT_TRUE(device.keyWaiting());
  std::fclose(stdin);
  stdin = saved;
}

}  // namespace
}  // namespace kvn
