#include "platform/gif_driver.h"

#ifdef KAVRIN_HAVE_GIF

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/driver_file.h"
#include "platform/gif_library.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace kvn {
namespace {

constexpr int kDelayHundredths = 2;        // a frame's time unless a pause follows it
constexpr long kLongestDelayHundredths = 65535;

// The time of a frame followed by pauses of `millis` in all, in
// hundredths of a second (no shorter than a frame without a pause).
int frameDelay(long millis) {
  const long hundredths = std::min(kLongestDelayHundredths, (millis + 5) / 10);
  return static_cast<int>(std::max<long>(kDelayHundredths, hundredths));
}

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

// Writes the frames, each as the rectangle that changed since the frame
// before, left in place for the next one. A completed frame is held until
// the next one (or the close), so that the pauses after it give its time.
class GifDriver : public GraphicsDriver {
 public:
  explicit GifDriver(std::string path) : file_(std::move(path)) {}
  // Never closed (another driver failed to start): the file is abandoned.
  ~GifDriver() override {
    int error = 0;
    if (gif_) lib_->EGifCloseFile(gif_, &error);
  }

  bool start(int& resultCode, std::string& message) override {
    const GifLibrary& lib = gifLibrary();
    if (!graphics_results::libraryLoaded(lib.failure, resultCode, message)) return false;
    lib_ = &lib;
    return file_.create(resultCode, message);
  }

  void opened() override {
    int error = 0;
    gif_ = lib_->EGifOpen(file_.stream(), writeToFile, &error);
    if (!gif_) {
      file_.writeFailed();
      return;
    }
    lib_->EGifSetGifVersion(gif_, true);
    std::vector<GifColorType> colours;
    for (const Rgb& c : colourPalette()) colours.push_back(GifColorType{c.r, c.g, c.b});
    ColorMapObject* map = lib_->GifMakeMapObject(256, colours.data());
    check(lib_->EGifPutScreenDesc(gif_, Framebuffer::width, Framebuffer::height, 8, 0, map));
    lib_->GifFreeMapObject(map);
    // Loop forever.
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    check(lib_->EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    check(lib_->EGifPutExtensionBlock(gif_, sizeof kLoopName, kLoopName));
    check(lib_->EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever));
    check(lib_->EGifPutExtensionTrailer(gif_));
    std::fflush(file_.stream());
  }

  void frameComplete(const Framebuffer& screen) override {
    writeHeldFrame();
    held_ = screen;
    holding_ = true;
  }

  void paused(long millis, const Framebuffer&) override {
    if (holding_) heldPauseMillis_ = std::min(heldPauseMillis_ + millis, kLongestDelayHundredths * 10);
  }

  void closed(const Framebuffer& screen) override {
    writeHeldFrame();
    if (frames_ == 0 || !(screen == previous_)) writeFrame(screen, kDelayHundredths);
    finish();
  }

  std::string writeFailure() const override { return file_.failure(); }

 private:
  // A write the GIF library reports as failed.
  void check(int gifResult) {
    if (gifResult == GIF_ERROR) file_.writeFailed();
  }

  void writeHeldFrame() {
    if (!holding_) return;
    writeFrame(held_, heldPauseMillis_ > 0 ? frameDelay(heldPauseMillis_) : kDelayHundredths);
    holding_ = false;
    heldPauseMillis_ = 0;
  }

  void writeFrame(const Framebuffer& screen, int delayHundredths) {
    if (!gif_) return;
    const Rect r = frames_ == 0 ? Rect{0, 0, Framebuffer::width, Framebuffer::height}
                                : changedRect(previous_, screen);
    // Disposal 1 (leave the frame in place), no transparency.
    const GifByteType control[4] = {1 << 2, static_cast<GifByteType>(delayHundredths & 0xFF),
                                    static_cast<GifByteType>(delayHundredths >> 8), 0};
    check(lib_->EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof control, control));
    check(lib_->EGifPutImageDesc(gif_, r.left, r.top, r.width, r.height, false, nullptr));
    std::vector<GifPixelType> row(static_cast<std::size_t>(r.width));
    for (int y = r.top; y < r.top + r.height; ++y) {
      const std::uint8_t* src = screen.data() + static_cast<std::size_t>(y) * Framebuffer::width + r.left;
      std::copy(src, src + r.width, row.begin());
      check(lib_->EGifPutLine(gif_, row.data(), r.width));
    }
    std::fflush(file_.stream());
    previous_ = screen;
    ++frames_;
  }

  // Ends the file (the trailer), closes it and puts it in place.
  void finish() {
    if (gif_) {
      int error = 0;
      check(lib_->EGifCloseFile(gif_, &error));
      gif_ = nullptr;
    }
    file_.finish();
  }

  const GifLibrary* lib_ = nullptr;  // set once started
  DriverFile file_;
  GifFileType* gif_ = nullptr;
  Framebuffer previous_;
  Framebuffer held_;         // a completed frame not yet written
  bool holding_ = false;
  long heldPauseMillis_ = 0;  // the pauses since it completed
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
