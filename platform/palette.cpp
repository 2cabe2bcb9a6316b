/*
 * Builds the 256-entry colour table at compile time from base colours, grey levels and a colour
 * cube, and hands out one shared constant copy.
 */
#include "platform/palette.h"

namespace kvn {
namespace {

constexpr std::uint32_t kBaseColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

constexpr Rgb grey(int level) {
  const auto v = static_cast<std::uint8_t>(level);
  return Rgb{v, v, v};
}

constexpr std::array<Rgb, 256> buildPalette() {
  std::array<Rgb, 256> p{};
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t c = kBaseColours[i];
    // The casts keep the low 8 bits: 0xAA5500 gives AA, 55 and 00.
    p[i] = Rgb{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
               static_cast<std::uint8_t>(c)};
  }
  for (int i = 16; i < 32; ++i) p[i] = grey((i - 16) * 17);
  for (int i = 32; i < 248; ++i) {
    const int k = i - 32;
    // k is read as three base-6 digits: i = 100 gives k = 68, digits 1, 5, 2 and the levels 51,
    // 255, 102.
    p[i] = Rgb{static_cast<std::uint8_t>(51 * (k / 36)), static_cast<std::uint8_t>(51 * (k / 6 % 6)),
               static_cast<std::uint8_t>(51 * (k % 6))};
  }
  for (int i = 248; i < 256; ++i) p[i] = grey(8 + (i - 248) * 32);
  return p;
}

constexpr std::array<Rgb, 256> kPalette = buildPalette();

}  // namespace

const std::array<Rgb, 256>& colourPalette() { return kPalette; }

}  // namespace kvn
