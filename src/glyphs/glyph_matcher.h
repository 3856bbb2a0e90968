#pragma once

#include <cstdint>
#include <vector>

#include "core/character_cell.h"
#include "core/memory_picture.h"
#include "core/stop_token.h"
#include "glyphs/mikrosha_font.h"
#include "preparation/picture_preparation.h"
#include "screen/cell_grid.h"
#include "screen/save_options.h"
#include "screen/screen.h"

namespace mikropic {

// The display the file's screen is shown in: the compressed display program's 8-line rows, or the
// monitor's 10-line rows.
ScreenMode ScreenModeFor(const SaveOptions& options);

// The light of the picture's dot at (x, y), 0..1 (sRGB decoded, luminance); dots past the picture read as
// white, as the block encoder reads them.
float DotLight(const Picture& dots, int x, int y);

// What a cell of the mode's rows shows for the glyph: 1 for a lit dot, 0 elsewhere (the row's dark lines
// included), 6 dots by the row's lines, line by line.
std::vector<float> GlyphCellDots(const GlyphLines& glyph, ScreenMode mode);

// Chooses, for every cell of a picture given in dots, the glyph of the font that renders it best: the
// picture and each glyph (with its row's dark lines) compared in linear light after a small blur, the mean
// error of each cell diffused to the cells after it. Only the font's distinct glyphs take part, each by its
// lowest code, so no code of 0x80 or above is ever chosen.
class GlyphMatcher {
  public:
    GlyphMatcher(const MikroshaFont& font, ScreenMode mode);

    // ceil(width / 6) × ceil(height / linesPerRow) cells, row by row; dots past the picture read as white. A
    // stop requested through `stop` (by another thread) ends the matching between rows: the codes returned
    // then are unfinished, for the caller to throw away.
    Screen match(const Picture& dots, StopToken stop = {}) const;

  private:
    // The cell's dots as light, 0..1, into target (6 dots by the row's lines).
    void readCell(const Picture& dots, int column, int row, float* target) const;
    // The index of the candidate nearest the blurred target raised by the carried error; costs has room for
    // one value a candidate.
    std::size_t bestCandidate(const float* blurredTarget, float carried, std::vector<float>& costs) const;

    ScreenMode m_mode;
    int m_cellSize;
    // The candidates, each distinct glyph by its lowest code: its code, the share of its dots that are lit, and
    // of the glyph blurred, its squared norm, its sum and its dots (dot-major: a dot's values for every
    // candidate side by side).
    std::vector<std::uint8_t> m_codes;
    std::vector<float> m_lightness;
    std::vector<float> m_squaredNorms;
    std::vector<float> m_sums;
    std::vector<float> m_blurredGlyphs;
};

// How the glyphs are chosen: by the matcher alone, or refined by the glyph search (GlyphSearch).
enum class GlyphChoice { Match, Search };

// What the conversion job writes for a prepared picture (in dots) with the font's glyphs: on the standard
// screen the picture is cut or extended in the border colour to StandardDotArea and matched in the rows of
// the display the file shows itself in; otherwise it is matched as it is in 10-line rows. A stop requested
// through `stop` (by another thread) ends the matching and the search between rows: the codes returned then are
// unfinished, for the caller to throw away.
Screen MatchFontGlyphs(const Picture& picture, const SaveOptions& options, const MikroshaFont& font,
                       GlyphChoice choice = GlyphChoice::Match, StopToken stop = {});

// The columns and rows of cells that MatchFontGlyphs gives for a prepared picture of width × height dots, its
// codes left empty: known before anything is matched, so that what cannot be written is refused first.
Screen FontGlyphGrid(int width, int height, const SaveOptions& options);

}  // namespace mikropic
