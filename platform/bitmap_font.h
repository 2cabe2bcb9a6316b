// The screen's one font: 8 x 8 pixel cells, written into the program so
// that every driver, the trace and the playground page draw the same
// pixels. Each printable ASCII character (32..126) has a glyph of its
// own; any other byte is drawn as an empty box. Text is drawn in one
// colour over what is there (the cell's unset pixels are left alone).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/framebuffer.h"

namespace kvn {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 8;

// The eight rows of the glyph of `character`, top first; bit 7 of a row
// is its leftmost pixel.
const std::uint8_t* glyphRows(unsigned char character);

// Draws `text` with the top left corner of its first cell at (x, y), one
// cell after another to the right; pixels off the screen are left out.
void drawText(Framebuffer& screen, int x, int y, std::string_view text, std::uint8_t colour);

}  // namespace kvn
