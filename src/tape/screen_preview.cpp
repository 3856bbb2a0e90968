/*
 * Draws character codes as a picture of the target's screen, enlarged by a whole factor.
 * RenderScreenPreview inspects a tape image, chooses the grid and the screen mode and hands over
 * to RenderScreen, which checks the size limits before it allocates the picture. Drawing then goes
 * by single dot lines: each is put together from the cells of one row and painted as a band of
 * pixels. Codes that run out before the grid does leave dark cells.
 */
#include "tape/screen_preview.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/error.h"
#include "tape/tape_inspect.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// The glyph lines a code draws, or nothing for a code drawn as an outline.
const GlyphLines* glyphOf(std::uint8_t code, const FontGlyphs* font) {
    // Built on the first call and kept for the program's life, so the pointers returned into it
    // stay valid. Every index gets an entry, block code or not; the IsBlockCode test below keeps
    // the others from being used.
    static const FontGlyphs blockGlyphs = [] {
        FontGlyphs glyphs{};
        for (std::size_t index = 0; index < glyphs.size(); ++index) {
            glyphs[index] = BlockGlyph(static_cast<std::uint8_t>(index));
        }
        return glyphs;
    }();
    // A given font replaces the block glyphs altogether. The pointer returned leads into the
    // caller's font, which must outlive its use.
    if (font != nullptr) {
        return code < kGlyphCodes ? &(*font)[code] : nullptr;
    }
    return IsBlockCode(code) ? &blockGlyphs[code] : nullptr;
}

// The colour of one dot of a cell: dot 0..5 across, line 0..linesPerRow-1 down.
Colour dotColour(const GlyphLines* glyph, int dot, int line, ScreenMode mode) {
    const int glyphLine = line - mode.firstGlyphLine;
    if (glyphLine < 0 || glyphLine >= kGlyphLines) {
        return kPreviewDarkColour;
    }
    if (glyph != nullptr) {
        return IsDotLit((*glyph)[static_cast<std::size_t>(glyphLine)], dot) ? kPreviewLitColour : kPreviewDarkColour;
    }
    // The outline is the border of the cell's 6 by 8 dots, so the 4 by 6 inside it stay dark.
    const bool onOutline = dot == 0 || dot == kCellDots - 1 || glyphLine == 0 || glyphLine == kGlyphLines - 1;
    return onOutline ? kPreviewOutlineColour : kPreviewDarkColour;
}

// One line of dots across the screen for the cells of one row; cells past the codes stay dark.
std::vector<Colour> dotLine(std::string_view codes, std::size_t rowStart, int columns, int line, ScreenMode mode,
                            const FontGlyphs* font) {
    // Starting all dark is what lets the loop stop at the first missing code: the index only
    // grows, so no later column has one either.
    std::vector<Colour> dots(static_cast<std::size_t>(columns) * kCellDots, kPreviewDarkColour);
    for (int column = 0; column < columns; ++column) {
        const std::size_t index = rowStart + static_cast<std::size_t>(column);
        if (index >= codes.size()) {
            break;
        }
        const GlyphLines* glyph = glyphOf(static_cast<std::uint8_t>(codes[index]), font);
        for (int dot = 0; dot < kCellDots; ++dot) {
            dots[static_cast<std::size_t>(column * kCellDots + dot)] = dotColour(glyph, dot, line, mode);
        }
    }
    return dots;
}

// Each dot becomes a square of scale by scale pixels: at scale 2, dot 5 fills x 10 and 11. The top
// is given in pixels, already scaled.
void paintScaledLine(MemoryPicture& picture, const std::vector<Colour>& dots, int top, int scale) {
    for (int y = top; y < top + scale; ++y) {
        for (std::size_t dot = 0; dot < dots.size(); ++dot) {
            const int left = static_cast<int>(dot) * scale;
            for (int x = left; x < left + scale; ++x) {
                picture.setPixel(x, y, dots[dot]);
            }
        }
    }
}

}  // namespace

void RequirePreviewFits(int columns, int shownRows, ScreenMode mode, int scale, PreviewRemedy remedy) {
    if (scale < 1) {
        throw Error("The scale must be 1 or more");
    }
    // The first factor is 64 bits wide, so the product is not cut to int before the limits are
    // tested. For 78 columns at scale 2 the width is 78 * 6 * 2 = 936.
    const std::int64_t width = std::int64_t{columns} * kCellDots * scale;
    const std::int64_t height = std::int64_t{shownRows} * mode.linesPerRow * scale;
    const auto tooLarge = [&](const std::string& limit) {
        return Error("The preview would be " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, more than " + limit + "; " +
                     (remedy == PreviewRemedy::SmallerScale ? "choose a smaller scale" : "resize the picture first"));
    };
    // Tested before the sides, so a picture over both limits is reported by its pixel count.
    if (width * height > kLargestPicturePixels) {
        throw tooLarge(std::to_string(kLargestPicturePixels));
    }
    if (width > kLargestPreviewSide || height > kLargestPreviewSide) {
        throw tooLarge(std::to_string(kLargestPreviewSide) + " on a side, the most the PNG writer takes");
    }
}

MemoryPicture RenderScreen(std::string_view codes, int columns, int shownRows, ScreenMode mode, int scale,
                           const FontGlyphs* font, PreviewRemedy remedy) {
    // Must precede the allocation. It also bounds both sides by kLargestPreviewSide, so the casts
    // to int below lose nothing.
    RequirePreviewFits(columns, shownRows, mode, scale, remedy);
    const std::int64_t width = std::int64_t{columns} * kCellDots * scale;
    const std::int64_t height = std::int64_t{shownRows} * mode.linesPerRow * scale;
    MemoryPicture picture(static_cast<int>(width), static_cast<int>(height), kPreviewDarkColour);
    for (int row = 0; row < shownRows; ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        for (int line = 0; line < mode.linesPerRow; ++line) {
            paintScaledLine(picture, dotLine(codes, rowStart, columns, line, mode, font),
                            (row * mode.linesPerRow + line) * scale, scale);
        }
    }
    return picture;
}

MemoryPicture RenderScreenPreview(const Bytes& tapeImage, int scale, const FontGlyphs* font,
                                  std::optional<CellGrid> writtenGrid, const MachineDescription& machine) {
    const TapeInspection inspection = InspectKnownTapeImage(tapeImage, machine);
    // The mere presence of a grid decides the remedy, even if the grid turns out not to match the
    // codes below.
    const PreviewRemedy remedy = writtenGrid ? PreviewRemedy::SmallerPicture : PreviewRemedy::SmallerScale;
    Screen screen = ScreenOfInspection(inspection, tapeImage);
    // Raising the row count without adding codes is enough, since RenderScreen leaves cells
    // without a code dark.
    if (inspection.layout == TapeLayout::AutostartCompressed) {
        // The rows below the screen show the ten spaces and whatever memory follows them on the machine; only
        // the screen itself is known, so they are drawn dark.
        screen.rows = kCompressedScreenRows;
        return RenderScreen(screen, kCompressedScreenMode, scale, font, remedy);
    }
    // The grid is used only if it has exactly as many cells as there are codes. 2000 codes written
    // as 40 by 50 are drawn so, where a .rk file read alone would give 26 rows of 78. A grid that
    // does not match is ignored without an error.
    if (!screen.standard && writtenGrid &&
        std::int64_t{writtenGrid->columns} * writtenGrid->rows == static_cast<std::int64_t>(screen.codes.size())) {
        screen.columns = writtenGrid->columns;
        screen.rows = writtenGrid->rows;
    }
    return RenderScreen(screen, kNormalScreenMode, scale, font, remedy);
}

// Passes through the overload above, so the same limits and errors apply.
MemoryPicture RenderScreen(const Screen& screen, ScreenMode mode, int scale, const FontGlyphs* font,
                           PreviewRemedy remedy) {
    return RenderScreen(screen.codes, screen.columns, screen.rows, mode, scale, font, remedy);
}

}  // namespace mikropic
