#pragma once

#include <array>
#include <cstdint>

#include "core/cell_encoder.h"

namespace mikropic {

// A character cell of the target's display: 6 dots across, its glyph 8 lines high.
inline constexpr int kCellDots = 6;
inline constexpr int kGlyphLines = 8;

// The codes a screen may show as glyphs; from 0x80 on, a code is a command to the display controller
// (attributes, end of row or screen) that garbles the rest of the row.
inline constexpr int kGlyphCodes = 0x80;

// One glyph, line 0 at the top; bit 5 of a line is its leftmost dot and a set bit is a lit dot.
using GlyphLines = std::array<std::uint8_t, kGlyphLines>;
// The glyphs of codes 0x00–0x7F, as a font shows them.
using FontGlyphs = std::array<GlyphLines, kGlyphCodes>;

// How the display controller lays out character rows.
struct ScreenMode {
    int linesPerRow = 10;
    // The first of the eight glyph lines within a row; the lines outside the glyph stay dark.
    int firstGlyphLine = 1;
};

// The monitor's own setting: rows of 10 lines, the glyph on lines 1 to 8.
inline constexpr ScreenMode kNormalScreenMode{10, 1};
// The compressed-lines display program's setting: rows of 8 lines, no gaps.
inline constexpr ScreenMode kCompressedScreenMode{8, 0};

// Whether the code is one of the sixteen block characters, 0x00–0x07 and 0x10–0x17.
constexpr bool IsBlockCode(std::uint8_t code) {
    return (code & ~(kTopLeftWeight | kTopRightWeight | kBottomRightWeight | kBottomLeftWeight)) == 0;
}

// The lines a block character draws: each lit quarter 3 dots by 4 lines.
constexpr GlyphLines BlockGlyph(std::uint8_t code) {
    constexpr std::uint8_t kLeftHalf = 0x38;
    constexpr std::uint8_t kRightHalf = 0x07;
    const auto half = [code](std::uint8_t weight, std::uint8_t dots) {
        return static_cast<std::uint8_t>((code & weight) != 0 ? dots : 0);
    };
    const auto top = static_cast<std::uint8_t>(half(kTopLeftWeight, kLeftHalf) | half(kTopRightWeight, kRightHalf));
    const auto bottom =
        static_cast<std::uint8_t>(half(kBottomLeftWeight, kLeftHalf) | half(kBottomRightWeight, kRightHalf));
    return {top, top, top, top, bottom, bottom, bottom, bottom};
}

// Whether dot (0..5, from the left) of a glyph line is lit.
constexpr bool IsDotLit(std::uint8_t glyphLine, int dot) {
    return ((glyphLine >> (kCellDots - 1 - dot)) & 1) != 0;
}

}  // namespace mikropic
