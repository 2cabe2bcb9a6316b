// The screen's font: every printable character has a glyph of its own,
// and text is drawn in one colour, clipped at the screen's edges.
#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace kvn {
namespace {

std::string glyphKey(unsigned char c) { return std::string(reinterpret_cast<const char*>(glyphRows(c)), 8); }

TEST(BitmapFont, EveryPrintableCharacterHasAGlyphOfItsOwn) {
  std::set<std::string> seen;
  for (int c = 32; c <= 126; ++c) {
    const std::string key = glyphKey(static_cast<unsigned char>(c));
    EXPECT_TRUE(seen.insert(key).second) << "glyph of " << static_cast<char>(c) << " repeats another";
    EXPECT_EQ(key == std::string(8, '\0'), c == ' ') << static_cast<char>(c);
  }
  // Every other byte is the empty box, which no printable character uses.
  for (int c : {0, 9, 31, 127, 128, 255}) EXPECT_EQ(glyphKey(static_cast<unsigned char>(c)), glyphKey(1));
  EXPECT_EQ(seen.count(glyphKey(1)), 0u);
}

TEST(BitmapFont, TextIsDrawnCellByCellInOneColourOverTheScreen) {
  Framebuffer screen;
  screen.fill(3);
  drawText(screen, 100, 50, "I!", 12);
  int lit = 0;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 16; ++column) {
      const unsigned char c = column < 8 ? 'I' : '!';
      const bool set = (glyphRows(c)[row] & (0x80 >> (column % 8))) != 0;
      EXPECT_EQ(screen.pixel(100 + column, 50 + row), set ? 12 : 3) << row << "," << column;
      lit += set;
    }
  }
  EXPECT_GT(lit, 0);
  EXPECT_EQ(screen.pixel(99, 50), 3);
  EXPECT_EQ(screen.pixel(116, 50), 3);
}

TEST(BitmapFont, PixelsOffTheScreenAreLeftOut) {
  struct Case { int x, y; };
  const Case cases[] = {{-4, -4}, {636, 476}, {-2147483647, 0}, {2147483600, 10}, {0, 2147483647}};
  for (const Case& c : cases) {
    Framebuffer screen;
    drawText(screen, c.x, c.y, std::string(300, 'W'), 7);  // no write outside the screen
  }
  Framebuffer screen;
  drawText(screen, 636, 476, "W", 7);
  Framebuffer whole;
  drawText(whole, 0, 0, "W", 7);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(screen.pixel(636 + x, 476 + y), whole.pixel(x, y));
}

}  // namespace
}  // namespace kvn
