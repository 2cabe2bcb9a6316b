#include "platform/png_driver.h"

#ifdef KAVRIN_HAVE_PNG

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/driver_file.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/png_library.h"

namespace kvn {
namespace {

// The jump buffer of a write (what the library's png_jmpbuf gives).
std::jmp_buf& jumpBuffer(const PngLibrary& lib, png_structp png) {
  return *lib.png_set_longjmp_fn(png, longjmp, sizeof(std::jmp_buf));
}

// libpng's failures end the write through the jump below, without a text
// of their own: the driver reports the file as not written.
[[noreturn]] void abandonWrite(png_structp png, png_const_charp) {
  std::longjmp(jumpBuffer(pngLibrary(), png), 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// Writes the screen as an 8-bit paletted PNG; false when libpng fails.
bool writePng(const PngLibrary& lib, std::FILE* file, const Framebuffer& screen) {
  png_structp png = lib.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, abandonWrite, ignoreWarning);
  if (!png) return false;
  png_infop info = lib.png_create_info_struct(png);
  if (!info) {
    lib.png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_color colours[256];
  const auto& palette = colourPalette();
  for (int i = 0; i < 256; ++i) colours[i] = png_color{palette[i].r, palette[i].g, palette[i].b};
  png_bytep rows[Framebuffer::height];
  for (int y = 0; y < Framebuffer::height; ++y) {
    rows[y] = const_cast<png_bytep>(screen.data() + static_cast<std::size_t>(y) * Framebuffer::width);
  }
  // Nothing below changes a local variable, so the jump back is safe.
  if (setjmp(jumpBuffer(lib, png))) {
    lib.png_destroy_write_struct(&png, &info);
    return false;
  }
  lib.png_init_io(png, file);
  lib.png_set_IHDR(png, info, Framebuffer::width, Framebuffer::height, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib.png_set_PLTE(png, info, colours, 256);
  lib.png_write_info(png, info);
  lib.png_write_image(png, rows);
  lib.png_write_end(png, nullptr);
  lib.png_destroy_write_struct(&png, &info);
  return true;
}

class PngDriver : public GraphicsDriver {
 public:
  explicit PngDriver(std::string path) : file_(std::move(path)) {}

  bool start(int& resultCode, std::string& message) override {
    const PngLibrary& lib = pngLibrary();
    if (!graphics_results::libraryLoaded(lib.failure, resultCode, message)) return false;
    lib_ = &lib;
    return file_.create(resultCode, message);
  }

  void closed(const Framebuffer& screen) override {
    if (!file_.stream()) return;
    if (!writePng(*lib_, file_.stream(), screen)) file_.writeFailed();
    file_.finish();
  }

  std::string writeFailure() const override { return file_.failure(); }

 private:
  const PngLibrary* lib_ = nullptr;  // set once started
  DriverFile file_;
};

}  // namespace

std::unique_ptr<GraphicsDriver> makePngDriver(std::string path) {
  return std::make_unique<PngDriver>(std::move(path));
}

}  // namespace kvn

#else

namespace kvn {

std::unique_ptr<GraphicsDriver> makePngDriver(std::string) { return nullptr; }

}  // namespace kvn

#endif
