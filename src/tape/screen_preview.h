#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "core/character_cell.h"
#include "core/memory_picture.h"
#include "screen/cell_grid.h"
#include "screen/machine.h"
#include "screen/screen.h"

namespace mikropic {

// The compressed-lines display program shows this many rows; those past the screen are drawn dark.
inline constexpr int kCompressedScreenRows = 38;

inline constexpr Colour kPreviewLitColour = 0xFFFFFF;
inline constexpr Colour kPreviewDarkColour = 0x000000;
// Without a font, codes that are not block glyphs are letters and symbols of the target's font, drawn as an
// outline; with one, so are the codes from 0x80 on, which are display controller commands and no glyph.
inline constexpr Colour kPreviewOutlineColour = 0x808080;

// The longest side of a preview. The PNG writer (libpng under Qt's image writer) refuses a longer side, its
// default limit, although PNG itself allows 2^31 - 1; the window and the page show what the command line saves.
inline constexpr std::int64_t kLargestPreviewSide = 1000000;

// What makes a preview smaller for whoever asked for it: a smaller scale where the scale is chosen, a smaller
// picture where the preview is drawn at a fixed scale of the very grid converted.
enum class PreviewRemedy { SmallerScale, SmallerPicture };

// Throws the error RenderScreen gives for a picture over the limits, before anything is drawn or written:
// "The preview would be <W> x <H> pixels, more than <limit>; " and the remedy, "choose a smaller scale" or
// "resize the picture first".
void RequirePreviewFits(int columns, int shownRows, ScreenMode mode, int scale,
                        PreviewRemedy remedy = PreviewRemedy::SmallerScale);

// The screen the codes make, columns × shownRows cells of 6 dots by mode.linesPerRow lines, each dot scale ×
// scale pixels. Code k (row-major) fills cell (k % columns, k / columns); cells beyond the codes are dark.
// With a font, codes 0x00–0x7F light their glyph's dots in white; without one, the sixteen block codes light
// their quarters (3 dots by 4 lines). Any other code is a one-dot grey outline around the cell's eight glyph
// lines. Throws Error for a scale below 1 or a picture over the limits: kLargestPicturePixels in all,
// kLargestPreviewSide on a side, with the remedy RequirePreviewFits names.
MemoryPicture RenderScreen(std::string_view codes, int columns, int shownRows, ScreenMode mode, int scale,
                           const FontGlyphs* font = nullptr, PreviewRemedy remedy = PreviewRemedy::SmallerScale);

// The screen's codes drawn as RenderScreen draws them, its columns × rows cells; codes it lacks are dark.
MemoryPicture RenderScreen(const Screen& screen, ScreenMode mode, int scale, const FontGlyphs* font = nullptr,
                           PreviewRemedy remedy = PreviewRemedy::SmallerScale);

// What the machine shows for a tape image: free-size files as their grid in the normal mode; standard-screen
// and plain autostart files as the machine's screen (78 × 30 on the Mikrosha) in rows of 10 lines; compressed
// autostart files as its columns × 38 rows of 8 lines; each cell drawn as RenderScreen draws it, with the font's glyphs
// when one is given; the bytes read in the machine's tape format, a Radio-86RK free-size file in rows of the screen's
// width. Throws Error with the inspection's reason for a file in no layout. A free-size file is drawn with writtenGrid
// when given and it holds the file's cells. Given a grid, the preview is of a conversion just made, whose too-large
// preview a smaller picture mends; a tape image read alone, a smaller scale.
MemoryPicture RenderScreenPreview(const Bytes& tapeImage, int scale = 2, const FontGlyphs* font = nullptr,
                                  std::optional<CellGrid> writtenGrid = {},
                                  const MachineDescription& machine = Machine(kDefaultMachine));

}  // namespace mikropic
