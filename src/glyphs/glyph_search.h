#pragma once

#include <cstdint>
#include <vector>

#include "core/character_cell.h"
#include "core/memory_picture.h"
#include "core/stop_token.h"
#include "glyphs/mikrosha_font.h"
#include "preparation/linear_light.h"
#include "screen/cell_grid.h"
#include "screen/screen.h"

namespace mikropic {

// How far the glyph search's model of the eye blurs the screen and the picture, as Gaussian deviations in cells
// across and down: five eighths of a cell, finer than the block search's three quarters since the glyphs' dots
// are finer than block pixels. Half a cell weighs the glyphs' shapes over the tone (a photograph's grey sky
// turns to letters, further from the picture than the matcher alone); three quarters scatters dots along lines.
inline constexpr double kGlyphEyeDeviation = 0.625;

// The model-based refinement of the glyph matcher's choice, the glyphs' counterpart of the block search: pass by
// pass, gives each cell whichever of the font's distinct glyphs most lowers the squared difference between the
// screen and the picture as the eye sees them: the screen drawn dot by dot as the mode shows it (the row's dark
// lines included), the picture at the screen's average white (the share of a row's lines that carry the glyph),
// both blurred alike (kGlyphEyeDeviation). The area around the cells counts as matching. Stops after a pass that
// changes nothing or after kSearchPasses passes. Deterministic.
//
// Changing a cell's glyph changes the blurred difference by the blur of the change, so the search keeps the
// difference blurred twice (by the eye's blur and its mirror); a candidate is then weighed by its dot product
// with that and a constant table of the glyphs' blurred overlaps.
class GlyphSearch {
  public:
    GlyphSearch(const MikroshaFont& font, ScreenMode mode);

    // The cells refined for the picture in dots (cells as GlyphMatcher::match makes them for it: every code one
    // of the font's distinct glyphs by its lowest code). A stop requested through `stop` (by another thread) ends
    // the search between rows: the cells returned then are unfinished, for the caller to throw away.
    Screen refine(const Picture& dots, Screen cells, StopToken stop = {}) const;

  private:
    // The difference screen − picture on a canvas padded by the double blur's reach, blurred twice.
    GreyPlane blurredDifference(const Picture& dots, const Screen& cells, const std::vector<std::size_t>& chosen) const;
    // Gives the cell the candidate that lowers the difference most, and the difference its change; false when
    // none does. products has room for one value a candidate.
    bool improveCell(int column, int row, GreyPlane& difference, std::size_t& chosen,
                     std::vector<float>& products) const;

    ScreenMode m_mode;
    int m_cellSize;
    std::vector<float> m_kernelX;  // the eye's blur and its mirror together, across and down
    std::vector<float> m_kernelY;
    int m_reachX;
    int m_reachY;
    int m_footprintWidth;
    int m_footprintHeight;
    std::vector<std::uint8_t> m_codes;
    std::vector<int> m_candidateOfCode;  // a code's place among m_codes, −1 for a code that is not a candidate
    std::vector<float> m_glyphDots;      // dot-major: a dot's values for every candidate side by side
    std::vector<float> m_footprints;     // each candidate's glyph blurred twice, m_footprintWidth × Height
    std::vector<float> m_overlaps;       // candidate × candidate: the glyph times the other's footprint
};

}  // namespace mikropic
