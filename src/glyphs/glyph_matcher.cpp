#include "glyphs/glyph_matcher.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "glyphs/glyph_search.h"
#include "screen/screen_fit.h"

namespace mikropic {

namespace {

// The largest cell the matcher meets, a row of the normal display.
constexpr int kLargestCellSize = kCellDots * kNormalScreenMode.linesPerRow;

constexpr int kGlyphDots = kCellDots * kGlyphLines;

// A diffused error beyond this much light is one no glyph can take up; passing it on would only smear it.
constexpr float kLargestCarriedError = 0.5F;

// Floyd–Steinberg's shares of a cell's error: the next cell of the row, and below the cell before, the cell
// itself and the next.
constexpr float kAheadShare = 7.0F / 16;
constexpr float kBelowBehindShare = 3.0F / 16;
constexpr float kBelowShare = 5.0F / 16;
constexpr float kBelowAheadShare = 1.0F / 16;

// sRGB codes as light, 0..1 (the sRGB transfer function undone).
const std::array<float, 256>& linearLight() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (std::size_t code = 0; code < values.size(); ++code) {
            const double encoded = static_cast<double>(code) / 255.0;
            values[code] =
                static_cast<float>(encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4));
        }
        return values;
    }();
    return table;
}

// The light of a colour by the sRGB primaries' weights, 0..1.
float linearLuminance(Colour colour, const std::array<float, 256>& light) {
    return 0.2126F * light[(colour >> 16) & 0xFF] + 0.7152F * light[(colour >> 8) & 0xFF] +
           0.0722F * light[colour & 0xFF];
}

// A [1 2 1] / 4 blur across and down within one cell, its edge values repeated: the same for a glyph and for
// the picture, so that a line one dot away from the glyph's still counts as near.
void blurCell(const float* values, float* blurred, int lines) {
    std::array<float, kLargestCellSize> across{};
    for (int line = 0; line < lines; ++line) {
        const float* row = values + line * kCellDots;
        for (int dot = 0; dot < kCellDots; ++dot) {
            const float left = row[std::max(dot - 1, 0)];
            const float right = row[std::min(dot + 1, kCellDots - 1)];
            across[static_cast<std::size_t>(line * kCellDots + dot)] = 0.25F * left + 0.5F * row[dot] + 0.25F * right;
        }
    }
    for (int line = 0; line < lines; ++line) {
        const float* above = across.data() + std::max(line - 1, 0) * kCellDots;
        const float* middle = across.data() + line * kCellDots;
        const float* below = across.data() + std::min(line + 1, lines - 1) * kCellDots;
        for (int dot = 0; dot < kCellDots; ++dot) {
            blurred[line * kCellDots + dot] = 0.25F * above[dot] + 0.5F * middle[dot] + 0.25F * below[dot];
        }
    }
}

float sumOf(const float* values, int count) {
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += values[i];
    }
    return sum;
}

float dotProduct(const float* a, const float* b, int count) {
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

int cellsFor(int length, int cellLength) {
    return length <= 0 ? 0 : (length + cellLength - 1) / cellLength;
}

// The cells that cover a picture of width × height dots in the mode's rows, codes left empty.
Screen gridOf(int width, int height, ScreenMode mode) {
    return {cellsFor(width, kCellDots), cellsFor(height, mode.linesPerRow), {}};
}

// The picture cut or extended to the area, the extension in the border colour.
MemoryPicture onArea(const Picture& picture, PictureSize area, Colour border) {
    MemoryPicture result(area.width, area.height, border);
    for (int y = 0; y < std::min(area.height, picture.height()); ++y) {
        for (int x = 0; x < std::min(area.width, picture.width()); ++x) {
            result.setPixel(x, y, picture.pixel(x, y));
        }
    }
    return result;
}

}  // namespace

ScreenMode ScreenModeFor(const SaveOptions& options) {
    return ShowsCompressedLines(options) ? kCompressedScreenMode : kNormalScreenMode;
}

float DotLight(const Picture& dots, int x, int y) {
    const Colour colour = dots.pixel(x, y);
    return colour == kInvalidColour ? 1.0F : linearLuminance(colour, linearLight());
}

std::vector<float> GlyphCellDots(const GlyphLines& glyph, ScreenMode mode) {
    std::vector<float> dots(static_cast<std::size_t>(kCellDots * mode.linesPerRow), 0.0F);
    for (int line = 0; line < kGlyphLines; ++line) {
        for (int dot = 0; dot < kCellDots; ++dot) {
            const bool lit = IsDotLit(glyph[static_cast<std::size_t>(line)], dot);
            dots[static_cast<std::size_t>((line + mode.firstGlyphLine) * kCellDots + dot)] = lit ? 1.0F : 0.0F;
        }
    }
    return dots;
}

GlyphMatcher::GlyphMatcher(const MikroshaFont& font, ScreenMode mode)
    : m_mode(mode), m_cellSize(kCellDots * mode.linesPerRow) {
    assert(mode.linesPerRow <= kNormalScreenMode.linesPerRow && mode.firstGlyphLine + kGlyphLines <= mode.linesPerRow);
    const std::vector<std::uint8_t> codes = font.distinctCodes();
    m_blurredGlyphs.assign(static_cast<std::size_t>(m_cellSize) * codes.size(), 0.0F);
    std::array<float, kLargestCellSize> blurred{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::vector<float> dots = GlyphCellDots(font.glyphs()[codes[i]], mode);
        blurCell(dots.data(), blurred.data(), mode.linesPerRow);
        m_codes.push_back(codes[i]);
        m_squaredNorms.push_back(dotProduct(blurred.data(), blurred.data(), m_cellSize));
        m_sums.push_back(sumOf(blurred.data(), m_cellSize));
        m_lightness.push_back(sumOf(dots.data(), m_cellSize) / kGlyphDots);
        for (int dot = 0; dot < m_cellSize; ++dot) {
            m_blurredGlyphs[static_cast<std::size_t>(dot) * codes.size() + i] = blurred[static_cast<std::size_t>(dot)];
        }
    }
}

void GlyphMatcher::readCell(const Picture& dots, int column, int row, float* target) const {
    const int lines = m_mode.linesPerRow;
    for (int line = 0; line < lines; ++line) {
        for (int dot = 0; dot < kCellDots; ++dot) {
            target[line * kCellDots + dot] = DotLight(dots, column * kCellDots + dot, row * lines + line);
        }
    }
}

std::size_t GlyphMatcher::bestCandidate(const float* blurredTarget, float carried, std::vector<float>& costs) const {
    // |glyph − (target + carried)|² without the part that is the same for every glyph, dot by dot for all
    // glyphs at once so that the inner loop runs over neighbouring values.
    const std::size_t count = m_codes.size();
    for (std::size_t i = 0; i < count; ++i) {
        costs[i] = m_squaredNorms[i] - 2 * carried * m_sums[i];
    }
    for (int dot = 0; dot < m_cellSize; ++dot) {
        const float* glyphDots = m_blurredGlyphs.data() + static_cast<std::size_t>(dot) * count;
        const float target = 2 * blurredTarget[dot];
        for (std::size_t i = 0; i < count; ++i) {
            costs[i] -= glyphDots[i] * target;
        }
    }
    return static_cast<std::size_t>(
        std::min_element(costs.begin(), costs.begin() + static_cast<std::ptrdiff_t>(count)) - costs.begin());
}

Screen GlyphMatcher::match(const Picture& dots, StopToken stop) const {
    Screen cells = gridOf(dots.width(), dots.height(), m_mode);
    cells.codes.assign(static_cast<std::size_t>(cells.columns) * static_cast<std::size_t>(cells.rows), '\0');
    // Errors received from the row above and this row, one slot either side for the cells past the edges.
    std::vector<float> thisRow(static_cast<std::size_t>(cells.columns) + 2);
    std::vector<float> nextRow(thisRow.size());
    std::array<float, kLargestCellSize> target{};
    std::array<float, kLargestCellSize> blurred{};
    std::vector<float> costs(m_codes.size());
    // No glyph lights a row's dark lines, so the tone a cell hands on is measured on its glyph lines: white
    // shows as the full block, and a picture drawn with the glyphs, dark lines and all, hands on nothing.
    const float* glyphLines = target.data() + m_mode.firstGlyphLine * kCellDots;
    for (int row = 0; row < cells.rows && !stop.stop_requested(); ++row) {
        // Rows run left to right and right to left in turn, so that the carried errors lean no way.
        const bool leftward = row % 2 == 1;
        for (int step = 0; step < cells.columns; ++step) {
            const int column = leftward ? cells.columns - 1 - step : step;
            readCell(dots, column, row, target.data());
            blurCell(target.data(), blurred.data(), m_mode.linesPerRow);
            const auto slot = static_cast<std::size_t>(column) + 1;
            const float carried = std::clamp(thisRow[slot], -kLargestCarriedError, kLargestCarriedError);
            const std::size_t chosen = bestCandidate(blurred.data(), carried, costs);
            cells.codes[static_cast<std::size_t>(row) * static_cast<std::size_t>(cells.columns) +
                        static_cast<std::size_t>(column)] = static_cast<char>(m_codes[chosen]);
            const float error = sumOf(glyphLines, kGlyphDots) / kGlyphDots + carried - m_lightness[chosen];
            const std::size_t ahead = leftward ? slot - 1 : slot + 1;
            const std::size_t behind = leftward ? slot + 1 : slot - 1;
            thisRow[ahead] += kAheadShare * error;
            nextRow[behind] += kBelowBehindShare * error;
            nextRow[slot] += kBelowShare * error;
            nextRow[ahead] += kBelowAheadShare * error;
        }
        std::swap(thisRow, nextRow);
        std::fill(nextRow.begin(), nextRow.end(), 0.0F);
    }
    return cells;
}

Screen MatchFontGlyphs(const Picture& picture, const SaveOptions& options, const MikroshaFont& font, GlyphChoice choice,
                       StopToken stop) {
    const ScreenMode mode = ScreenModeFor(options);
    const auto chosen = [&](const Picture& dots) {
        Screen cells = GlyphMatcher(font, mode).match(dots, stop);
        return choice == GlyphChoice::Search ? GlyphSearch(font, mode).refine(dots, std::move(cells), stop) : cells;
    };
    if (!options.StandardScreen) {
        return chosen(picture);
    }
    return chosen(
        onArea(picture, StandardDotArea(mode, Machine(options.Machine).pictureArea()), BorderColour(options.Border)));
}

Screen FontGlyphGrid(int width, int height, const SaveOptions& options) {
    const ScreenMode mode = ScreenModeFor(options);
    if (!options.StandardScreen) {
        return gridOf(width, height, mode);
    }
    const PictureSize area = StandardDotArea(mode, Machine(options.Machine).pictureArea());
    return gridOf(area.width, area.height, mode);
}

}  // namespace mikropic
