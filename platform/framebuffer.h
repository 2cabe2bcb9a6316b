// The 640 x 480 screen of 8-bit colour indices shared by the drivers;
// colour 0 is the background.
#pragma once

#include <cstdint>
#include <vector>

namespace kvn {

class Framebuffer {
 public:
  static constexpr int width = 640;
  static constexpr int height = 480;

  Framebuffer() : pixels_(static_cast<std::size_t>(width) * height, 0) {}

  void clear() { fill(0); }
  // Every pixel in `colour`.
  void fill(std::uint8_t colour) { pixels_.assign(pixels_.size(), colour); }
  std::uint8_t pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
  }
  // Sets one pixel; (x, y) must be on the screen.
  void setPixel(int x, int y, std::uint8_t colour) {
    pixels_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = colour;
  }
  // Row-major, `width` bytes per row.
  const std::uint8_t* data() const { return pixels_.data(); }

  // Draws the line from (x1, y1) to (x2, y2) inclusive; the pixels off the
  // screen are left out, the others are those of the whole line. Each
  // step along the longer axis sets one pixel; the other coordinate is
  // the nearest to the exact line (halves toward the end point). Ends
  // beyond +-1000000 are pulled in to that bound first.
  void drawLine(int x1, int y1, int x2, int y2, std::uint8_t colour);

  bool operator==(const Framebuffer& other) const { return pixels_ == other.pixels_; }

 private:
  std::vector<std::uint8_t> pixels_;
};

}  // namespace kvn
