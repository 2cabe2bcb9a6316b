// The 256 colours of the screen.
//   0..15    the 16 base colours: black, blue, green, cyan, red, magenta,
//            brown, light grey, dark grey, light blue, light green, light
//            cyan, light red, light magenta, yellow, white
//   16..31   a grey ramp from black to white: level (i - 16) * 17
//   32..247  a 6 x 6 x 6 colour cube: i = 32 + 36 r + 6 g + b, each of
//            r, g, b in 0..5 giving the level 51 * r (0, 51, ..., 255)
//   248..255 dark greys between the ramp's steps: level 8 + (i - 248) * 32
#pragma once

#include <array>
#include <cstdint>

namespace kvn {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

const std::array<Rgb, 256>& colourPalette();

}  // namespace kvn
