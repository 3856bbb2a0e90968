#pragma once

#include <cstdint>
#include <string_view>

#include "core/bytes.h"
#include "core/memory_picture.h"

namespace mikropic {

// How the target's display controller lays out character rows.
struct ScreenMode {
    int linesPerRow = 10;
    // The first of the eight glyph lines within a row; the lines outside the glyph stay dark.
    int firstGlyphLine = 1;
};

// The monitor's own setting: rows of 10 lines, the glyph on lines 1 to 8.
inline constexpr ScreenMode kNormalScreenMode{10, 1};
// The compressed-lines display program's setting: rows of 8 lines, no gaps.
inline constexpr ScreenMode kCompressedScreenMode{8, 0};
// The compressed-lines display program shows this many rows; those past the screen are drawn dark.
inline constexpr int kCompressedScreenRows = 38;

inline constexpr int kCellDots = 6;
inline constexpr Colour kPreviewLitColour = 0xFFFFFF;
inline constexpr Colour kPreviewDarkColour = 0x000000;
// Codes that are not block glyphs are letters and symbols of the target's font, drawn as an outline.
inline constexpr Colour kPreviewOutlineColour = 0x808080;

// The screen the codes make, columns × shownRows cells of 6 dots by mode.linesPerRow lines, each dot scale ×
// scale pixels. Code k (row-major) fills cell (k % columns, k / columns); cells beyond the codes are dark.
// The sixteen block codes light their quarters (3 dots by 4 lines) in white; any other code is a one-dot grey
// outline around the cell's eight glyph lines. Throws Error for a scale below 1 or a picture over the limit.
MemoryPicture RenderScreen(std::string_view codes, int columns, int shownRows, ScreenMode mode, int scale);

// What the Mikrosha shows for a tape image: free-size files as their grid in the normal mode; standard-screen
// and plain autostart files as 78 × 30 rows of 10 lines; compressed autostart files as 78 × 38 rows of 8
// lines. Throws Error with the inspection's reason for a file in no layout, or when there is nothing to show.
MemoryPicture RenderScreenPreview(const Bytes& tapeImage, int scale = 2);

}  // namespace mikropic
