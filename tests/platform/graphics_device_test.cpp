/*
 * Checks the graphics device, which passes drawing operations to a list of drivers and decides
 * when the picture counts as a finished frame. Most tests start it from a setting text and read
 * back the files of the trace driver; the frame tests hand it a driver that logs its calls.
 * Operations count only between start and close. A frame ends when erasing begins, at a key wait,
 * or when an object is drawn a second time, provided that lines were drawn since the last frame.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics_driver.h"
#include "platform/graphics_driver_list.h"
#include "test_files.h"

namespace kvn {
namespace {

using testing::readWholeFile;
using testing::TempFolder;

TEST(DriverList, SplitsAtEveryComma) {
  struct Case { const char* setting; std::vector<std::string> words; };
  const Case cases[] = {
      {"window", {"window"}},
      {"window,gif:demo.gif", {"window", "gif:demo.gif"}},
      {"trace:a.txt,none,png:b.png", {"trace:a.txt", "none", "png:b.png"}},
      {"none,", {"none", ""}},
      {",", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitDriverList(c.setting), c.words) << c.setting;
}

TEST(GraphicsDevice, TraceRecordsEachOperationAfterAStart) {
  TempFolder dir;
  const std::string path = dir.file("trace.txt");
  GraphicsDevice device;
  device.setColour(3);         // before the start: nothing happens
  device.line(1, 2, 3, 4);
  device.start(("trace:" + path).c_str());
  ASSERT_EQ(device.resultCode(), 0);
  EXPECT_TRUE(device.isOpen());
  EXPECT_EQ(device.largestX(), 639);
  EXPECT_EQ(device.largestY(), 479);
  EXPECT_EQ(device.colour(), 15);
  // The trace gets the ends as they were passed, although both lie outside the 640 columns of the
  // screen.
  device.line(-5, 10, 700, 20);
  device.setColour(4);
  device.line(0, 0, 0, 0);
  device.close();
  device.close();              // not open: writes nothing
  device.line(9, 9, 9, 9);
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(readWholeFile(path),
            "init 639 479\n"
            "line -5 10 700 20\n"
            "color 4\n"
            "line 0 0 0 0\n"
            "close\n");
}

TEST(GraphicsDevice, EveryDriverOfAListGetsTheOperations) {
  TempFolder dir;
  const std::string a = dir.file("a.txt"), b = dir.file("b.txt");
  GraphicsDevice device;
  // The none in the middle must not keep the operations from the driver after it.
  device.start(("trace:" + a + ",none,trace:" + b).c_str());
  ASSERT_EQ(device.resultCode(), 0);
  device.setColour(2);
  device.close();
  EXPECT_EQ(readWholeFile(a), "init 639 479\ncolor 2\nclose\n");
  EXPECT_EQ(readWholeFile(b), readWholeFile(a));
}

TEST(GraphicsDevice, AFailedStartReportsTheFailingDriversText) {
  TempFolder dir;
  const std::string good = dir.file("good.txt");
  const std::string missingFolder = dir.file("no/such/folder/t.txt");
  struct Case { std::string setting; int code; std::string message; };
  // One bad word fails the whole start, wherever it stands in the list. The message quotes the
  // word in full, as in window:x, and ends after the space when the word is empty.
  const Case cases[] = {
      {"bogus", graphics_results::unknownDevice, "Unknown graphics device bogus"},
      {"none,gif", graphics_results::unknownDevice, "Unknown graphics device gif"},
      {"window:x", graphics_results::unknownDevice, "Unknown graphics device window:x"},
      {"none,,none", graphics_results::unknownDevice, "Unknown graphics device "},
      {"trace:" + missingFolder, graphics_results::cannotCreate, "Cannot create " + missingFolder},
      {"trace:" + good + ",trace:" + missingFolder, graphics_results::cannotCreate,
       "Cannot create " + missingFolder},
  };
  for (const Case& c : cases) {
    GraphicsDevice device;
    device.start(c.setting.c_str());
    EXPECT_EQ(device.resultCode(), c.code) << c.setting;
    EXPECT_EQ(device.errorText(device.resultCode()), c.message) << c.setting;
    EXPECT_FALSE(device.isOpen()) << c.setting;
    // Closing after a failed start has to be harmless.
    device.close();
  }
  // A start that failed as a whole leaves no trace file.
  EXPECT_FALSE(std::filesystem::exists(good));
}

TEST(GraphicsDevice, FilesAreCreatedWhenGraphicsStartAndPutInPlaceAtTheClose) {
  TempFolder dir;
  const std::string path = dir.file("t.txt");
  const auto filesInFolder = [&] {
    const std::filesystem::directory_iterator files(dir.file(""));
    return std::distance(begin(files), end(files));
  };
  GraphicsDevice device;
  device.start(("trace:" + path).c_str());
  // The one file in the folder is not at the path yet. After the close there is still just one, so
  // the file under the other name did not stay behind.
  EXPECT_EQ(filesInFolder(), 1);  // written under another name until the close
  EXPECT_FALSE(std::filesystem::exists(path));
  device.close();
  EXPECT_EQ(readWholeFile(path), "init 639 479\nclose\n");
  EXPECT_EQ(filesInFolder(), 1);
}

// Records the events a driver receives.
class SpyDriver : public GraphicsDriver {
 public:
  // The log is held by reference, so it must outlive the driver; the tests declare it before the
  // device that owns the driver.
  explicit SpyDriver(std::string& log) : log_(log) {}
  bool start(int&, std::string&) override { return true; }
  void frameComplete(const Framebuffer& screen) override {
    log_ += "frame";
    // The pixel at (10, 10) shows whether the frame was reported before or after an erase, which
    // is why the lines in the tests start there.
    log_ += screen.pixel(10, 10) ? "(lit) " : "(dark) ";
  }
  void closed(const Framebuffer&) override { log_ += "closed"; }

 private:
  std::string& log_;
};

TEST(GraphicsDevice, AFrameEndsWhereErasingStartsAndAtTheKeyWait) {
  std::string log;
  GraphicsDevice device;
  std::vector<std::unique_ptr<GraphicsDriver>> drivers;
  drivers.push_back(std::make_unique<SpyDriver>(log));
  // This form of start takes ready-made drivers and their ownership, without a setting text.
  device.start(std::move(drivers));
  ASSERT_TRUE(device.isOpen());

  device.setColour(0);           // nothing drawn yet: no frame
  device.line(10, 10, 20, 10);   // drawn in the background colour only
  device.setColour(5);
  device.setColour(0);           // no line in colour 5 yet
  EXPECT_EQ(log, "");
  device.setColour(5);
  device.line(10, 10, 20, 10);
  device.setColour(0);           // erasing starts: the picture is a frame
  EXPECT_EQ(log, "frame(lit) ");
  device.line(10, 10, 20, 10);
  device.setColour(0);           // still erasing: no new frame
  EXPECT_EQ(log, "frame(lit) ");

  std::FILE* saved = stdin;      // the key wait reads standard input here
  // An empty input lets the key wait return at once. The old stream is put back afterwards because
  // later tests run in the same process.
  stdin = std::fopen("/dev/null", "r");
  // The line in colour 0 has erased the one in colour 5, so this frame is logged as dark.
  device.waitForKey();           // lines since the last frame: one frame
  device.waitForKey();           // nothing new: no frame
  std::fclose(stdin);
  stdin = saved;
  device.close();
  EXPECT_EQ(log, "frame(lit) frame(dark) closed");
}

TEST(GraphicsDevice, AnObjectDrawnInColourASecondTimeSinceTheLastFrameEndsItFirst) {
  std::string log;
  GraphicsDevice device;
  std::vector<std::unique_ptr<GraphicsDriver>> drivers;
  drivers.push_back(std::make_unique<SpyDriver>(log));
  // Each object keeps a mark of its own, which the device sets through the reference to recognise
  // an object already drawn in the current frame. It starts at 0, and stays 0 while the device is
  // not open.
  std::uint64_t trail = 0, other = 0;
  device.objectDrawing(trail);   // not open: no mark
  EXPECT_EQ(trail, 0u);
  device.start(std::move(drivers));

  device.setColour(5);
  device.objectDrawing(trail);
  device.line(10, 10, 20, 10);
  device.objectDrawing(other);   // another object: the same frame
  device.line(30, 30, 40, 40);
  EXPECT_EQ(log, "");
  // The call has to come before the object's lines, so that the finished frame does not yet hold
  // the new ones.
  device.objectDrawing(trail);   // the trail again: the picture so far is a frame
  device.line(50, 50, 60, 60);
  EXPECT_EQ(log, "frame(lit) ");
  // The frame that just ended made the earlier mark of this object out of date, so it counts as
  // not drawn yet.
  device.objectDrawing(other);   // first time in the new frame
  EXPECT_EQ(log, "frame(lit) ");

  device.setColour(0);           // erasing starts: a frame
  device.objectDrawing(trail);   // erasing draws do not count
  device.objectDrawing(trail);
  device.line(10, 10, 20, 10);
  EXPECT_EQ(log, "frame(lit) frame(lit) ");
  device.setColour(5);
  // The erase ended the frame in which the trail was last marked, and the calls in colour 0 left
  // no mark that counts, so this is a first drawing.
  device.objectDrawing(trail);   // redrawn after the erase: no frame
  device.line(10, 10, 20, 10);
  EXPECT_EQ(log, "frame(lit) frame(lit) ");
  device.close();
  EXPECT_EQ(log, "frame(lit) frame(lit) closed");
}

TEST(GraphicsDevice, ColoursAreCutToEightBits) {
  TempFolder dir;
  const std::string path = dir.file("t.txt");
  GraphicsDevice device;
  device.start(("trace:" + path).c_str());
  // 263 keeps only its low eight bits, which leaves 7, both as the current colour and in the pixel
  // drawn.
  device.setColour(256 + 7);
  EXPECT_EQ(device.colour(), 7);
  device.line(1, 1, 1, 1);
  EXPECT_EQ(device.screen().pixel(1, 1), 7);
  device.close();
}

}  // namespace
}  // namespace kvn
