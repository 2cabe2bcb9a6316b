// The GIF and PNG drivers, checked by decoding what they wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/palette.h"
#include "test_files.h"

#ifdef KAVRIN_HAVE_GIF
#include <gif_lib.h>
#endif
#ifdef KAVRIN_HAVE_PNG
#include <png.h>
#endif

namespace kvn {
namespace {

using testing::TempFolder;

#ifdef KAVRIN_HAVE_GIF

// Runs the key wait with standard input at its end.
void waitForKeyWithoutInput(GraphicsDevice& device) {
  // Only the stream pointer is swapped, so the real standard input stays open and can be put back
  // afterwards. /dev/null is at its end from the first read, so the wait has nothing to block on.
  std::FILE* saved = stdin;
  stdin = std::fopen("/dev/null", "r");
  device.waitForKey();
  std::fclose(stdin);
  stdin = saved;
}

// A decoded animation: each frame as the whole picture after it is laid
// over the ones before.
struct Animation {
  // True only if the whole file was read and its global colour map has 256 entries equal to the
  // device palette. A test that asserts it has therefore checked the colours as well.
  bool decoded = false;
  bool loopsForever = false;
  // Hundredths of a second, one entry per frame, with the same index as in `frames`.
  std::vector<int> delays;
  std::vector<std::vector<std::uint8_t>> frames;
  int width = 0, height = 0;

  // Gives the palette index, not a colour. Nothing is range checked, so the tests assert the
  // number of frames before they call it.
  int pixel(std::size_t frame, int x, int y) const {
    return frames[frame][static_cast<std::size_t>(y * width + x)];
  }
};

// If the file cannot be opened or read, the result has `decoded` false and no frames.
Animation decodeGif(const std::string& path) {
  Animation a;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return a;
  if (DGifSlurp(gif) == GIF_OK) {
    a.decoded = true;
    a.width = gif->SWidth;
    a.height = gif->SHeight;
    // The canvas is kept from frame to frame, so a frame that stores only a changed rectangle
    // still yields a full picture. Pixels that no frame has covered stay at index 0.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(a.width * a.height), 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      const GifImageDesc& d = image.ImageDesc;
      // The rectangle's own rows are moved to its place on the screen. With Left 5 and Top 300 on
      // a 640 wide screen, its first byte lands at 300 * 640 + 5 = 192005.
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x)
          canvas[static_cast<std::size_t>((d.Top + y) * a.width + d.Left + x)] =
              image.RasterBits[y * d.Width + x];
      a.frames.push_back(canvas);
      // Starts zeroed, so a frame without a control extension counts as a delay of 0.
      GraphicsControlBlock gcb{};
      DGifSavedExtensionToGCB(gif, i, &gcb);
      a.delays.push_back(gcb.DelayTime);
      // The loop count is in the block after the NETSCAPE2.0 name, so the search stops one block
      // early to keep e + 1 in range. Bytes 1 and 2 of that block are the count, where 0 means
      // without end.
      for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& b = image.ExtensionBlocks[e];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0") {
          const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
          a.loopsForever = sub.ByteCount == 3 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0;
        }
      }
    }
    const ColorMapObject* map = gif->SColorMap;
    const auto& palette = colourPalette();
    for (int i = 0; map && i < 256; ++i) {
      const GifColorType& c = map->Colors[i];
      if (c.Red != palette[i].r || c.Green != palette[i].g || c.Blue != palette[i].b) a.decoded = false;
    }
    if (!map || map->ColorCount != 256) a.decoded = false;
  }
  // This frees the saved images and the colour map, so whatever the tests need must be copied into
  // the result before it.
  DGifCloseFile(gif, &error);
  return a;
}

// Drawing in colour 0 after drawing in another colour is what ends a frame. The picture is taken
// before the erasing line changes it, so frame 1 still shows the white line.
TEST(GifDriver, RecordsAFrameWhereErasingStartsAndTheScreenAtClose) {
  TempFolder dir;
  const std::string path = dir.file("anim.gif");
  GraphicsDevice device;
  device.start(("gif:" + path).c_str());
  ASSERT_EQ(device.resultCode(), 0);
  device.line(0, 0, 100, 0);     // white (the starting colour)
  device.setColour(0);           // frame 1
  device.line(0, 0, 100, 0);
  device.setColour(4);
  device.line(-50, 10, 100, 10);
  device.setColour(0);           // frame 2
  device.line(-50, 10, 100, 10);
  device.setColour(2);
  device.line(5, 479, 5, 300);
  device.close();                // frame 3: the screen differs from frame 2

  const Animation a = decodeGif(path);
  ASSERT_TRUE(a.decoded);
  EXPECT_EQ(a.width, 640);
  EXPECT_EQ(a.height, 480);
  EXPECT_TRUE(a.loopsForever);
  ASSERT_EQ(a.frames.size(), 3u);
  EXPECT_EQ(a.delays, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(a.pixel(0, 50, 0), 15);
  EXPECT_EQ(a.pixel(0, 50, 10), 0);
  EXPECT_EQ(a.pixel(1, 50, 0), 0);
  // The line starts at x = -50 and is clipped, so column 0 is lit. The end point 100 belongs to
  // the line and 101 does not.
  EXPECT_EQ(a.pixel(1, 0, 10), 4);
  EXPECT_EQ(a.pixel(1, 101, 10), 0);
  EXPECT_EQ(a.pixel(2, 50, 10), 0);
  EXPECT_EQ(a.pixel(2, 5, 400), 2);
  EXPECT_EQ(a.pixel(2, 6, 400), 0);
}

TEST(GifDriver, HasAtLeastOneFrameAndNoCopyOfAnUnchangedScreen) {
  TempFolder dir;
  const std::string empty = dir.file("empty.gif"), waited = dir.file("waited.gif");
  GraphicsDevice device;
  device.start(("gif:" + empty).c_str());
  // Choosing a colour draws nothing, so the single frame expected here comes from the close alone
  // and is black throughout.
  device.setColour(9);
  device.close();
  Animation a = decodeGif(empty);
  ASSERT_TRUE(a.decoded);
  ASSERT_EQ(a.frames.size(), 1u);
  EXPECT_EQ(a.pixel(0, 320, 240), 0);

  device.start(("gif:" + waited).c_str());
  device.line(0, 0, 639, 479);
  waitForKeyWithoutInput(device);  // the key wait ends a frame
  device.close();                  // the same screen: no second frame
  a = decodeGif(waited);
  ASSERT_TRUE(a.decoded);
  ASSERT_EQ(a.frames.size(), 1u);
  // The same device was set to colour 9 in its first session. Index 15 here shows that a new start
  // brings the starting colour back.
  EXPECT_EQ(a.pixel(0, 639, 479), 15);
}

TEST(GifDriver, AFrameFollowedByPausesLastsAsLongAsThey) {
  TempFolder dir;
  const std::string path = dir.file("paused.gif");
  GraphicsDevice device;
  device.start(("gif:" + path).c_str());
  device.line(0, 0, 10, 0);
  device.pause(100);             // frame 1: 10/100 s
  device.pause(44);              // the same frame longer: 14/100 s
  device.line(0, 1, 10, 1);
  device.setColour(0);           // frame 2, no pause: 2/100 s
  // Colour 0 on a black row changes no pixel, yet this line and the next each lead to a frame of
  // their own at the following pause. Having drawn is what counts there, while the close compares
  // the pictures.
  device.line(0, 2, 10, 2);
  device.pause(3);               // frame 3: never shorter than 2/100 s
  device.line(0, 3, 10, 3);
  device.pause(1000000);         // frame 4: at most 655.35 s
  device.close();                // the same screen: no fifth frame
  const Animation a = decodeGif(path);
  ASSERT_TRUE(a.decoded);
  // 100 ms and 44 ms add up to 14 hundredths. 3 ms is raised to the minimum of 2, and 1000000 ms
  // would be 100000 hundredths, more than the 16-bit delay field can hold, so it stops at 65535.
  EXPECT_EQ(a.delays, (std::vector<int>{14, 2, 2, 65535}));
}

TEST(GifDriver, TheFileIsCompleteWhenTheProcessEndsWithoutClosingGraphics) {
  TempFolder dir;
  const std::string path = dir.file("exit.gif");
  // The statement runs in a child process, and the file is all that the parent gets back from it.
  // The shared `graphics()` device is used because std::exit does not destroy local objects, so a
  // local device's destructor would not run.
  EXPECT_EXIT(
      {
        graphics().start(("gif:" + path).c_str());
        graphics().line(3, 3, 30, 3);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  const Animation a = decodeGif(path);
  ASSERT_TRUE(a.decoded);
  ASSERT_EQ(a.frames.size(), 1u);
  EXPECT_EQ(a.pixel(0, 30, 3), 15);
}

#endif

#ifdef KAVRIN_HAVE_PNG

TEST(PngDriver, WritesTheScreenAsItStandsAtClose) {
  TempFolder dir;
  const std::string path = dir.file("shot.png");
  GraphicsDevice device;
  // The comma ends the path: the picture is expected in shot.png, with "none" as a separate entry
  // of the setting.
  device.start(("png:" + path + ",none").c_str());
  ASSERT_EQ(device.resultCode(), 0);
  device.setColour(12);
  device.line(10, 20, 10, 40);
  device.setColour(0);
  // Erases the lower part of the line just drawn, so rows 20 to 29 keep colour 12 and rows 30 to
  // 40 are black again.
  device.line(10, 30, 10, 40);
  device.setColour(200);
  device.line(600, 5, 700, 5);
  device.close();

  png_image image{};
  // libpng refuses the structure unless the version is set before the first call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  // Must be set before the size is computed, since PNG_IMAGE_SIZE depends on it: 640 * 480 * 3 =
  // 921600 bytes here.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  const auto colourAt = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>((y * 640 + x) * 3);
    return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
  };
  const Rgb c200 = colourPalette()[200];
  EXPECT_EQ(colourAt(10, 20), 0xFF5555);
  EXPECT_EQ(colourAt(10, 29), 0xFF5555);
  EXPECT_EQ(colourAt(10, 30), 0);
  EXPECT_EQ(colourAt(639, 5), (c200.r << 16) | (c200.g << 8) | c200.b);
  EXPECT_EQ(colourAt(11, 25), 0);
}

#endif

#ifdef KAVRIN_HAVE_GIF
// Defined in every build, so the test below compiles with or without the libraries and picks the
// message to expect when it runs.
constexpr bool kGifBuiltIn = true;
#else
constexpr bool kGifBuiltIn = false;
#endif
#ifdef KAVRIN_HAVE_PNG
constexpr bool kPngBuiltIn = true;
#else
constexpr bool kPngBuiltIn = false;
#endif

TEST(ImageDrivers, AFileThatCannotBeCreatedOrADriverNotBuiltInFailsTheStart) {
  TempFolder dir;
  // The parent folders do not exist, so creating the file fails even for a driver that is built
  // in.
  const std::string path = dir.file("missing/folder/x");
  struct Case { std::string kind; bool builtIn; };
  for (const Case& c : {Case{"gif", kGifBuiltIn}, Case{"png", kPngBuiltIn}}) {
    GraphicsDevice device;
    device.start((c.kind + ":" + path).c_str());
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.errorText(device.resultCode()),
              c.builtIn ? "Cannot create " + path : "Graphics driver " + c.kind + " is not built in");
  }
}

TEST(Palette, BaseColoursAndDocumentedRamps) {
  const auto& p = colourPalette();
  const auto hex = [&](int i) { return (p[i].r << 16) | (p[i].g << 8) | p[i].b; };
  const int baseColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(hex(i), baseColours[i]) << i;
  EXPECT_EQ(hex(16), 0x000000);
  EXPECT_EQ(hex(31), 0xFFFFFF);
  // From 32 on the colours form a cube with six steps each of red, green and blue, at 32 + 36r +
  // 6g + b. Full red is 212, full green and blue together 67, and white 32 + 215 = 247, the last
  // entry before the greys at 248.
  EXPECT_EQ(hex(32 + 36 * 5), 0xFF0000);
  EXPECT_EQ(hex(32 + 6 * 5 + 5), 0x00FFFF);
  EXPECT_EQ(hex(247), 0xFFFFFF);
  EXPECT_EQ(hex(248), 0x080808);
}

}  // namespace
}  // namespace kvn
