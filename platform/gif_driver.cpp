#include "platform/gif_driver.h"

#ifdef KAVRIN_HAVE_GIF

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/driver_file.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace kvn {
namespace {

constexpr int kDelayHundredths = 2;

int writeToFile(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), file));
}

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that differs.
Rect changedRect(const Framebuffer& a, const Framebuffer& b) {
  int minX = Framebuffer::width, minY = Framebuffer::height, maxX = -1, maxY = -1;
  for (int y = 0; y < Framebuffer::height; ++y) {
    const std::uint8_t* ra = a.data() + static_cast<std::size_t>(y) * Framebuffer::width;
    const std::uint8_t* rb = b.data() + static_cast<std::size_t>(y) * Framebuffer::width;
    for (int x = 0; x < Framebuffer::width; ++x) {
      if (ra[x] == rb[x]) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return Rect{0, 0, 1, 1};  // unchanged: a one-pixel frame
  return Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Writes the frames as they complete, each as the rectangle that changed
// since the frame before, left in place for the next one.
class GifDriver : public GraphicsDriver {
 public:
  explicit GifDriver(std::string path) : path_(std::move(path)) {}
  ~GifDriver() override { finish(); }

  bool start(int& resultCode, std::string& message) override {
    file_ = createDriverFile(path_, "wb", resultCode, message);
    return file_ != nullptr;
  }

  void opened() override {
    int error = 0;
    gif_ = EGifOpen(file_, writeToFile, &error);
    if (!gif_) return;
    EGifSetGifVersion(gif_, true);
    std::vector<GifColorType> colours;
    for (const Rgb& c : colourPalette()) colours.push_back(GifColorType{c.r, c.g, c.b});
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(gif_, Framebuffer::width, Framebuffer::height, 8, 0, map);
    GifFreeMapObject(map);
    // Loop forever.
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif_, sizeof kLoopName, kLoopName);
    EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever);
    EGifPutExtensionTrailer(gif_);
    std::fflush(file_);
  }

  void frameComplete(const Framebuffer& screen) override { writeFrame(screen); }

  void closed(const Framebuffer& screen) override {
    if (frames_ == 0 || !(screen == previous_)) writeFrame(screen);
    finish();
  }

 private:
  void writeFrame(const Framebuffer& screen) {
    if (!gif_) return;
    const Rect r = frames_ == 0 ? Rect{0, 0, Framebuffer::width, Framebuffer::height}
                                : changedRect(previous_, screen);
    // Disposal 1 (leave the frame in place), no transparency.
    const GifByteType control[4] = {1 << 2, kDelayHundredths, 0, 0};
    EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof control, control);
    EGifPutImageDesc(gif_, r.left, r.top, r.width, r.height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(r.width));
    for (int y = r.top; y < r.top + r.height; ++y) {
      const std::uint8_t* src = screen.data() + static_cast<std::size_t>(y) * Framebuffer::width + r.left;
      std::copy(src, src + r.width, row.begin());
      EGifPutLine(gif_, row.data(), r.width);
    }
    std::fflush(file_);
    previous_ = screen;
    ++frames_;
  }

  // Ends the file (the trailer) and closes it.
  void finish() {
    if (gif_) {
      int error = 0;
      EGifCloseFile(gif_, &error);
      gif_ = nullptr;
    }
    if (file_) {
      std::fclose(file_);
      file_ = nullptr;
    }
  }

  std::string path_;
  std::FILE* file_ = nullptr;
  GifFileType* gif_ = nullptr;
  Framebuffer previous_;
  int frames_ = 0;
};

}  // namespace

std::unique_ptr<GraphicsDriver> makeGifDriver(std::string path) {
  return std::make_unique<GifDriver>(std::move(path));
}

}  // namespace kvn

#else

namespace kvn {

std::unique_ptr<GraphicsDriver> makeGifDriver(std::string) { return nullptr; }

}  // namespace kvn

#endif
