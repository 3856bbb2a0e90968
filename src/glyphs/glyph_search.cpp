/*
 * Improves a finished grid of glyph codes by a greedy local search over a running difference
 * plane. The constructor prepares constant tables for one font and mode: every candidate's dots,
 * its twice-blurred footprint and the products between candidates. A run of refine turns codes
 * into candidate indices, builds the plane once, then lets improveCell visit the cells in order.
 * That call swaps a glyph and patches the plane together, so the two must stay in step; at the end
 * the indices become codes again. What changes during a run is local to refine, and the tables are
 * only read.
 */
#include "glyphs/glyph_search.h"

#include <cassert>

#include "glyphs/glyph_matcher.h"
#include "preparation/block_search.h"

namespace mikropic {

namespace {

// A change that lowers the difference by less than this is rounding, not a better picture.
constexpr float kLeastGain = 1e-6F;

// The eye's blur followed by its mirror image: the full convolution of the Gaussian with itself.
std::vector<float> blurredTwice(double deviation) {
    const std::vector<float> kernel = GaussianKernel(deviation);
    // Full convolution of n values with n values has 2n − 1: {0.25, 0.5, 0.25} gives {0.0625,
    // 0.25, 0.375, 0.25, 0.0625}. The sum stays the square of the kernel's sum, so a kernel
    // summing to 1 still does.
    std::vector<float> result(2 * kernel.size() - 1, 0.0F);
    for (std::size_t i = 0; i < kernel.size(); ++i) {
        for (std::size_t k = 0; k < kernel.size(); ++k) {
            result[i + k] += kernel[i] * kernel[k];
        }
    }
    return result;
}

// The dots on either side of the middle one. blurredTwice returns an odd length, so there is a
// middle: 5 values reach 2.
int reachOf(const std::vector<float>& kernel) {
    return static_cast<int>(kernel.size() / 2);
}

}  // namespace

// The initialisers build on one another: kernels, then reaches, then footprint sizes. Members are
// initialised in the order the class declares them, so that order must be kept in the header too.
GlyphSearch::GlyphSearch(const MikroshaFont& font, ScreenMode mode)
    : m_mode(mode),
      m_cellSize(kCellDots * mode.linesPerRow),
      m_kernelX(blurredTwice(kGlyphEyeDeviation * kCellDots)),
      m_kernelY(blurredTwice(kGlyphEyeDeviation * mode.linesPerRow)),
      m_reachX(reachOf(m_kernelX)),
      m_reachY(reachOf(m_kernelY)),
      m_footprintWidth(kCellDots + 2 * m_reachX),
      m_footprintHeight(mode.linesPerRow + 2 * m_reachY),
      m_codes(font.distinctCodes()),
      m_candidateOfCode(kGlyphCodes, -1) {
    const std::size_t count = m_codes.size();
    const auto footprintSize = static_cast<std::size_t>(m_footprintWidth) * static_cast<std::size_t>(m_footprintHeight);
    m_glyphDots.assign(static_cast<std::size_t>(m_cellSize) * count, 0.0F);
    m_footprints.reserve(footprintSize * count);
    for (std::size_t i = 0; i < count; ++i) {
        m_candidateOfCode[m_codes[i]] = static_cast<int>(i);
        const std::vector<float> dots = GlyphCellDots(font.glyphs()[m_codes[i]], mode);
        // The padding is the blur's reach, so the blur's edge rule only ever repeats zeros.
        GreyPlane cell(m_footprintWidth, m_footprintHeight);
        for (int line = 0; line < mode.linesPerRow; ++line) {
            for (int dot = 0; dot < kCellDots; ++dot) {
                const auto index = static_cast<std::size_t>(line * kCellDots + dot);
                m_glyphDots[index * count + i] = dots[index];
                cell.at(m_reachX + dot, m_reachY + line) = dots[index];
            }
        }
        // Candidate after candidate, unlike the dot-major m_glyphDots: the footprint of candidate
        // h starts at h × footprintSize, which lets improveCell add it to the plane in one run.
        const GreyPlane footprint = Blur(cell, m_kernelX, m_kernelY);
        m_footprints.insert(m_footprints.end(), footprint.values.begin(), footprint.values.end());
    }
    m_overlaps.assign(count * count, 0.0F);
    for (std::size_t g = 0; g < count; ++g) {
        // A glyph times another's twice-blurred footprint equals the product of both blurred once,
        // so no blur is needed when candidates are weighed. Glyph g is zero outside its cell, so
        // only the middle of the footprint is summed.
        for (std::size_t h = 0; h < count; ++h) {
            const float* footprint = m_footprints.data() + h * footprintSize;
            float sum = 0;
            for (int line = 0; line < mode.linesPerRow; ++line) {
                for (int dot = 0; dot < kCellDots; ++dot) {
                    const auto index = static_cast<std::size_t>(line * kCellDots + dot);
                    sum += m_glyphDots[index * count + g] *
                           footprint[static_cast<std::size_t>((m_reachY + line) * m_footprintWidth + m_reachX + dot)];
                }
            }
            m_overlaps[g * count + h] = sum;
        }
    }
}

GreyPlane GlyphSearch::blurredDifference(const Picture& dots, const Screen& cells,
                                         const std::vector<std::size_t>& chosen) const {
    const int lines = m_mode.linesPerRow;
    const std::size_t count = m_codes.size();
    // A lit area shows its glyph lines only, so the picture's white is matched by that share of light.
    const float white = static_cast<float>(kGlyphLines) / static_cast<float>(lines);
    GreyPlane difference(cells.columns * kCellDots + 2 * m_reachX, cells.rows * lines + 2 * m_reachY);
    for (int row = 0; row < cells.rows; ++row) {
        for (int column = 0; column < cells.columns; ++column) {
            const std::size_t candidate =
                chosen[static_cast<std::size_t>(row) * static_cast<std::size_t>(cells.columns) +
                       static_cast<std::size_t>(column)];
            for (int line = 0; line < lines; ++line) {
                for (int dot = 0; dot < kCellDots; ++dot) {
                    const int x = column * kCellDots + dot;
                    const int y = row * lines + line;
                    const float shown =
                        m_glyphDots[static_cast<std::size_t>(line * kCellDots + dot) * count + candidate];
                    // Were 8 of 10 lines glyph lines, white would be 0.8: a full block over a
                    // white picture leaves +0.2 on those 8 lines and −0.8 on the 2 dark ones,
                    // which sum to zero, so the blur nearly cancels them.
                    difference.at(m_reachX + x, m_reachY + y) = shown - white * DotLight(dots, x, y);
                }
            }
        }
    }
    return Blur(difference, m_kernelX, m_kernelY);
}

bool GlyphSearch::improveCell(int column, int row, GreyPlane& difference, std::size_t& chosen,
                              std::vector<float>& products) const {
    const std::size_t count = m_codes.size();
    const int left = m_reachX + column * kCellDots;
    const int top = m_reachY + row * m_mode.linesPerRow;
    std::fill(products.begin(), products.end(), 0.0F);
    for (int line = 0; line < m_mode.linesPerRow; ++line) {
        for (int dot = 0; dot < kCellDots; ++dot) {
            // The plane is already blurred twice, so the product over the cell's own dots accounts
            // for the neighbours the blur reaches.
            const float value = difference.at(left + dot, top + line);
            const float* glyphs = m_glyphDots.data() + static_cast<std::size_t>(line * kCellDots + dot) * count;
            for (std::size_t i = 0; i < count; ++i) {
                products[i] += value * glyphs[i];
            }
        }
    }
    // Replacing glyph c by g changes the squared blurred difference by
    // 2 (⟨g, D⟩ − ⟨c, D⟩) + ⟨g, Fg⟩ − 2 ⟨g, Fc⟩ + ⟨c, Fc⟩, D the twice-blurred difference, F the footprints.
    const std::size_t now = chosen;
    // The row of the current glyph serves as the column ⟨g, Fc⟩, since the table is symmetric with
    // a symmetric blur; a row lies side by side in memory.
    const float* overlapsWithNow = m_overlaps.data() + now * count;
    const float nowTerm = overlapsWithNow[now] - 2 * products[now];
    // Keeping the current glyph comes to a gain of 0, so it never beats this start, and the strict
    // comparison leaves ties to the lower index. With products 0.1 for g and 0.4 for c, own
    // overlaps of 1 and a shared one of 0.8, the gain is 0.2 + 1 − 1.6 + (1 − 0.8) = −0.2, and g
    // wins.
    float bestGain = -kLeastGain;
    std::size_t best = now;
    for (std::size_t i = 0; i < count; ++i) {
        const float gain = 2 * products[i] + m_overlaps[i * count + i] - 2 * overlapsWithNow[i] + nowTerm;
        if (gain < bestGain) {
            bestGain = gain;
            best = i;
        }
    }
    if (best == now) {
        return false;
    }
    const auto footprintSize = static_cast<std::size_t>(m_footprintWidth) * static_cast<std::size_t>(m_footprintHeight);
    const float* added = m_footprints.data() + best * footprintSize;
    const float* removed = m_footprints.data() + now * footprintSize;
    for (int y = 0; y < m_footprintHeight; ++y) {
        for (int x = 0; x < m_footprintWidth; ++x) {
            const auto index = static_cast<std::size_t>(y * m_footprintWidth + x);
            // The blur is linear, so swapping footprints equals blurring the whole plane anew, but
            // for rounding. The plane's padding is one reach on each side, so the footprint of an
            // outermost cell just fits.
            difference.at(left - m_reachX + x, top - m_reachY + y) += added[index] - removed[index];
        }
    }
    chosen = best;
    return true;
}

Screen GlyphSearch::refine(const Picture& dots, Screen cells, StopToken stop) const {
    std::vector<std::size_t> chosen;
    chosen.reserve(cells.codes.size());
    for (const char code : cells.codes) {
        const int candidate = m_candidateOfCode[static_cast<std::uint8_t>(code)];
        assert(candidate >= 0);
        chosen.push_back(static_cast<std::size_t>(candidate));
    }
    // Built once a run; from here on improveCell alone keeps it up to date, so a later cell in the
    // same pass already sees the changes of earlier ones.
    GreyPlane difference = blurredDifference(dots, cells, chosen);
    std::vector<float> products(m_codes.size());
    for (int pass = 0; pass < kSearchPasses && !stop.stop_requested(); ++pass) {
        bool changed = false;
        for (int row = 0; row < cells.rows && !stop.stop_requested(); ++row) {
            for (int column = 0; column < cells.columns; ++column) {
                const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(cells.columns) +
                                         static_cast<std::size_t>(column);
                // The call stands left of the || on purpose: the other way round, the first change
                // would short-circuit the rest of the pass.
                changed = improveCell(column, row, difference, chosen[cell], products) || changed;
            }
        }
        // An unchanged plane would give the next pass the same answers.
        if (!changed) {
            break;
        }
    }
    for (std::size_t cell = 0; cell < chosen.size(); ++cell) {
        cells.codes[cell] = static_cast<char>(m_codes[chosen[cell]]);
    }
    return cells;
}

}  // namespace mikropic
