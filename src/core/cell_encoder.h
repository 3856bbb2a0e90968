#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/picture.h"

namespace mikropic {

// The runs of fill codes placed around the picture's cell rows; all empty in free-size mode.
struct ScreenFraming {
    Bytes leadRun;
    Bytes rowStartRun;
    Bytes rowEndRun;
    Bytes tailRun;
};

// Weights of the lit quarters of a cell. Bottom-right has the lower bit (0x04) and bottom-left skips bit 3
// (0x10): that is how the target's character set orders its sixteen block glyphs.
inline constexpr std::uint8_t kTopLeftWeight = 0x01;
inline constexpr std::uint8_t kTopRightWeight = 0x02;
inline constexpr std::uint8_t kBottomRightWeight = 0x04;
inline constexpr std::uint8_t kBottomLeftWeight = 0x10;

// A pixel is lit unless it is pure black; positions outside the picture read as lit.
constexpr bool IsLit(Colour colour) {
    return colour != kBlack;
}

// The code of the block glyph that lights exactly the given quarters.
constexpr std::uint8_t PseudographicCode(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight) {
    return static_cast<std::uint8_t>((topLeft ? kTopLeftWeight : 0) | (topRight ? kTopRightWeight : 0) |
                                     (bottomRight ? kBottomRightWeight : 0) | (bottomLeft ? kBottomLeftWeight : 0));
}

// The ScreenBlock: LeadRun, then for each of the height / 2 cell rows RowStartRun, width / 2 cell codes and
// RowEndRun, then TailRun. Reads each pixel of the working size exactly once and never changes the picture.
// Works on any type with `Colour pixel(int x, int y) const`; a concrete type lets the compiler inline the reads.
template <class PixelSource>
Bytes EncodeScreenBlock(const PixelSource& picture, int width, int height, const ScreenFraming& framing) {
    const int columns = width > 0 ? width / 2 : 0;
    const int rows = height > 0 ? height / 2 : 0;
    Bytes block;
    block.reserve(framing.leadRun.size() +
                  static_cast<std::size_t>(rows) *
                      (framing.rowStartRun.size() + static_cast<std::size_t>(columns) + framing.rowEndRun.size()) +
                  framing.tailRun.size());
    block += framing.leadRun;
    for (int j = 0; j < rows; ++j) {
        block += framing.rowStartRun;
        const int top = 2 * j;
        for (int i = 0; i < columns; ++i) {
            const int left = 2 * i;
            const bool topLeft = IsLit(picture.pixel(left, top));
            const bool topRight = IsLit(picture.pixel(left + 1, top));
            const bool bottomLeft = IsLit(picture.pixel(left, top + 1));
            const bool bottomRight = IsLit(picture.pixel(left + 1, top + 1));
            block += static_cast<char>(PseudographicCode(topLeft, topRight, bottomLeft, bottomRight));
        }
        block += framing.rowEndRun;
    }
    block += framing.tailRun;
    return block;
}

// The same through the abstract picture, as the conversion job calls it.
Bytes EncodeScreenBlock(const Picture& picture, int width, int height, const ScreenFraming& framing);

}  // namespace mikropic
