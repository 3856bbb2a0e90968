#include "preparation/block_search.h"

#include <algorithm>
#include <array>
#include <utility>

namespace mikropic {

namespace {

// A rectangle of whole rows and columns: left and top included, right and bottom not.
struct Span {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The model-based search; see Dither. The screen is modelled at one column per block pixel and one row per
// display line. Changing a quarter changes the blurred difference by that quarter's footprint (the blur of its
// lit lines), so a cell's sixteen candidates are weighed from four dot products and a constant 4 × 4 table of
// footprint overlaps.
class BlockSearch {
  public:
    // Only the cells whose top-left pixel lies in free change; the other pixels are seen as they are.
    BlockSearch(const GreyPlane& target, std::vector<bool> lit, const ScreenPlacement& placement, Span free,
                StopToken stop)
        : m_target(target),
          m_stop(std::move(stop)),
          m_lit(std::move(lit)),
          m_placement(placement),
          m_free(free),
          m_linesPerPixel(placement.mode.linesPerRow / 2),
          m_kernelX(GaussianKernel(kEyeDeviationAcross)),
          m_kernelY(GaussianKernel(kEyeDeviationDown * m_linesPerPixel)),
          m_radiusX(static_cast<int>(m_kernelX.size() / 2)),
          m_radiusY(static_cast<int>(m_kernelY.size() / 2)) {
        for (int half = 0; half < 2; ++half) {
            m_litLines[half] = litLines(half == 1);
            m_profiles[half] = convolved(m_litLines[half], m_kernelY);
        }
        m_white = 0;
        for (const float line : m_litLines[0]) {
            m_white += line / static_cast<float>(m_linesPerPixel);
        }
        m_overlaps = overlaps();
        m_difference = blurredDifference();
    }

    // How many pixels across and down reach a pixel's products: the footprint's blur and the blur of the
    // difference it meets, each Gaussian's reach.
    static Span reach(ScreenMode mode) {
        const int linesPerPixel = mode.linesPerRow / 2;
        const auto radius = [](double deviation) { return static_cast<int>(GaussianKernel(deviation).size() / 2); };
        const int across = 2 * radius(kEyeDeviationAcross) + 1;
        const int down = (2 * radius(kEyeDeviationDown * linesPerPixel) + linesPerPixel - 1) / linesPerPixel + 1;
        return {across, down, across, down};
    }

    std::vector<bool> run() {
        for (int pass = 0; pass < kSearchPasses && !m_stop.stop_requested(); ++pass) {
            if (!improveEveryCell()) {
                break;
            }
        }
        return std::move(m_lit);
    }

  private:
    // A quarter of a cell: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    static constexpr int kQuarters = 4;
    static constexpr int kBlocks = 16;
    static constexpr float kLeastGain = 1e-6F;

    // Which of the pixel's display lines the glyph lights, for a pixel in the top or bottom half of its cell.
    std::vector<float> litLines(bool bottom) const {
        std::vector<float> lines;
        for (int i = 0; i < m_linesPerPixel; ++i) {
            const int glyphLine = (bottom ? m_linesPerPixel : 0) + i - m_placement.mode.firstGlyphLine;
            const bool inHalf = glyphLine >= 0 && glyphLine < kGlyphLines && (glyphLine >= kGlyphLines / 2) == bottom;
            lines.push_back(inHalf ? 1.0F : 0.0F);
        }
        return lines;
    }

    // The full convolution of a short signal with a kernel: length signal + kernel − 1.
    static std::vector<float> convolved(const std::vector<float>& signal, const std::vector<float>& kernel) {
        std::vector<float> result(signal.size() + kernel.size() - 1, 0.0F);
        for (std::size_t i = 0; i < signal.size(); ++i) {
            for (std::size_t k = 0; k < kernel.size(); ++k) {
                result[i + k] += signal[i] * kernel[k];
            }
        }
        return result;
    }

    // Σ a[i] b[i + lag] over the indices both cover.
    static double correlation(const std::vector<float>& a, const std::vector<float>& b, int lag) {
        double sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto j = static_cast<std::ptrdiff_t>(i) + lag;
            if (j >= 0 && j < static_cast<std::ptrdiff_t>(b.size())) {
                sum += static_cast<double>(a[i]) * b[static_cast<std::size_t>(j)];
            }
        }
        return sum;
    }

    static int column(int quarter) { return quarter % 2; }
    static bool bottom(int quarter) { return quarter >= 2; }

    std::array<std::array<float, kQuarters>, kQuarters> overlaps() const {
        std::array<std::array<float, kQuarters>, kQuarters> table{};
        for (int q = 0; q < kQuarters; ++q) {
            for (int r = 0; r < kQuarters; ++r) {
                // Footprints at offsets a and b overlap by Σ f[i] g[i + a − b].
                const double across = correlation(m_kernelX, m_kernelX, column(q) - column(r));
                const int lineLag = (bottom(q) ? m_linesPerPixel : 0) - (bottom(r) ? m_linesPerPixel : 0);
                const double down = correlation(m_profiles[bottom(q)], m_profiles[bottom(r)], lineLag);
                table[q][r] = static_cast<float>(across * down);
            }
        }
        return table;
    }

    std::size_t bitIndex(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_target.width) + static_cast<std::size_t>(x);
    }

    bool pixelIsBottom(int y) const { return (y + (m_placement.startsInBottomHalf ? 1 : 0)) % 2 == 1; }

    // The difference screen − picture line by line, on a canvas padded by the blur's reach, blurred.
    GreyPlane blurredDifference() const {
        GreyPlane difference(m_target.width + 2 * m_radiusX, m_target.height * m_linesPerPixel + 2 * m_radiusY);
        for (int y = 0; y < m_target.height; ++y) {
            const std::vector<float>& lines = m_litLines[pixelIsBottom(y)];
            for (int x = 0; x < m_target.width; ++x) {
                const float shown = m_lit[bitIndex(x, y)] ? 1.0F : 0.0F;
                const float wanted = m_target.at(x, y) * m_white;
                for (int i = 0; i < m_linesPerPixel; ++i) {
                    difference.at(x + m_radiusX, y * m_linesPerPixel + m_radiusY + i) =
                        shown * lines[static_cast<std::size_t>(i)] - wanted;
                }
            }
        }
        // The padding is wide enough that the blur's edge rule never reaches the nonzero part.
        return Blur(difference, m_kernelX, m_kernelY);
    }

    // The dot product of the blurred difference with the footprint of pixel (x, y).
    float footprintProduct(int x, int y) const {
        const std::vector<float>& profile = m_profiles[pixelIsBottom(y)];
        const int top = y * m_linesPerPixel;
        float sum = 0;
        for (std::size_t k = 0; k < profile.size(); ++k) {
            float across = 0;
            for (std::size_t j = 0; j < m_kernelX.size(); ++j) {
                across += m_kernelX[j] * m_difference.at(x + static_cast<int>(j), top + static_cast<int>(k));
            }
            sum += profile[k] * across;
        }
        return sum;
    }

    void addFootprint(int x, int y, float amount) {
        const std::vector<float>& profile = m_profiles[pixelIsBottom(y)];
        const int top = y * m_linesPerPixel;
        for (std::size_t k = 0; k < profile.size(); ++k) {
            for (std::size_t j = 0; j < m_kernelX.size(); ++j) {
                m_difference.at(x + static_cast<int>(j), top + static_cast<int>(k)) +=
                    amount * profile[k] * m_kernelX[j];
            }
        }
    }

    bool improveEveryCell() {
        const int firstX = m_placement.startsInRightHalf ? -1 : 0;
        const int firstY = m_placement.startsInBottomHalf ? -1 : 0;
        bool changed = false;
        for (int top = firstY; top < m_target.height && !m_stop.stop_requested(); top += 2) {
            for (int left = firstX; left < m_target.width; left += 2) {
                const bool free =
                    left >= m_free.left && left < m_free.right && top >= m_free.top && top < m_free.bottom;
                changed = (free && improveCell(left, top)) || changed;
            }
        }
        return changed;
    }

    bool improveCell(int left, int top) {
        std::array<bool, kQuarters> free{};
        std::array<int, kQuarters> now{};
        std::array<float, kQuarters> products{};
        for (int q = 0; q < kQuarters; ++q) {
            const int x = left + column(q);
            const int y = top + (bottom(q) ? 1 : 0);
            free[q] = x >= 0 && y >= 0 && x < m_target.width && y < m_target.height;
            if (free[q]) {
                now[q] = m_lit[bitIndex(x, y)] ? 1 : 0;
                products[q] = footprintProduct(x, y);
            }
        }
        float bestGain = -kLeastGain;
        int bestBlock = -1;
        for (int block = 0; block < kBlocks; ++block) {
            std::array<int, kQuarters> change{};
            bool possible = true;
            for (int q = 0; q < kQuarters; ++q) {
                change[q] = ((block >> q) & 1) - now[q];
                possible = possible && (free[q] || change[q] == 0);
            }
            if (!possible) {
                continue;
            }
            float gain = 0;
            for (int q = 0; q < kQuarters; ++q) {
                if (change[q] == 0) {
                    continue;
                }
                gain += 2.0F * static_cast<float>(change[q]) * products[q];
                for (int r = 0; r < kQuarters; ++r) {
                    gain += static_cast<float>(change[q] * change[r]) * m_overlaps[q][r];
                }
            }
            if (gain < bestGain) {
                bestGain = gain;
                bestBlock = block;
            }
        }
        if (bestBlock < 0) {
            return false;
        }
        for (int q = 0; q < kQuarters; ++q) {
            const int change = ((bestBlock >> q) & 1) - now[q];
            if (change != 0) {
                const int x = left + column(q);
                const int y = top + (bottom(q) ? 1 : 0);
                m_lit[bitIndex(x, y)] = change > 0;
                addFootprint(x, y, static_cast<float>(change));
            }
        }
        return true;
    }

    const GreyPlane& m_target;
    StopToken m_stop;
    std::vector<bool> m_lit;
    ScreenPlacement m_placement;
    Span m_free;
    int m_linesPerPixel;
    std::vector<float> m_kernelX;
    std::vector<float> m_kernelY;
    int m_radiusX;
    int m_radiusY;
    std::array<std::vector<float>, 2> m_litLines;
    std::array<std::vector<float>, 2> m_profiles;  // each lit-lines pattern blurred down: a footprint's rows
    float m_white = 0;
    std::array<std::array<float, kQuarters>, kQuarters> m_overlaps{};
    GreyPlane m_difference;
};

// The part of a plane or of its bits inside a rectangle.
GreyPlane planePart(const GreyPlane& plane, Span part) {
    GreyPlane result(part.right - part.left, part.bottom - part.top);
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            result.at(x - part.left, y - part.top) = plane.at(x, y);
        }
    }
    return result;
}

std::vector<bool> bitsPart(const std::vector<bool>& bits, int width, Span part) {
    std::vector<bool> result;
    result.reserve(static_cast<std::size_t>(part.right - part.left) * static_cast<std::size_t>(part.bottom - part.top));
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            result.push_back(
                bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
        }
    }
    return result;
}

}  // namespace

// The search tile by tile, so that its model of the screen, several floats for each of the picture's display
// lines, takes room for one tile whatever the picture's size. Each tile is searched with a margin of the
// pixels that reach its products: those of the tiles before it as they were chosen, those after it as
// Floyd–Steinberg left them. A picture within one tile is searched whole.
std::vector<bool> SearchBlocks(const GreyPlane& linear, std::vector<bool> lit, const ScreenPlacement& placement,
                               const StopToken& stop) {
    const Span reach = BlockSearch::reach(placement.mode);
    const int firstX = placement.startsInRightHalf ? -1 : 0;
    const int firstY = placement.startsInBottomHalf ? -1 : 0;
    for (int top = firstY; top < linear.height && !stop.stop_requested(); top += kSearchTileSide) {
        for (int left = firstX; left < linear.width && !stop.stop_requested(); left += kSearchTileSide) {
            const Span window{std::max(0, left - reach.left), std::max(0, top - reach.top),
                              std::min(linear.width, left + kSearchTileSide + reach.right),
                              std::min(linear.height, top + kSearchTileSide + reach.bottom)};
            ScreenPlacement local = placement;
            local.startsInRightHalf = (window.left - firstX) % 2 != 0;
            local.startsInBottomHalf = (window.top - firstY) % 2 != 0;
            const Span free{left - window.left, top - window.top, left + kSearchTileSide - window.left,
                            top + kSearchTileSide - window.top};
            const GreyPlane target = planePart(linear, window);
            const std::vector<bool> found =
                BlockSearch(target, bitsPart(lit, linear.width, window), local, free, stop).run();
            for (int y = std::max(top, 0); y < std::min(top + kSearchTileSide, linear.height); ++y) {
                for (int x = std::max(left, 0); x < std::min(left + kSearchTileSide, linear.width); ++x) {
                    lit[static_cast<std::size_t>(y) * static_cast<std::size_t>(linear.width) +
                        static_cast<std::size_t>(x)] =
                        found[static_cast<std::size_t>(y - window.top) * static_cast<std::size_t>(target.width) +
                              static_cast<std::size_t>(x - window.left)];
                }
            }
        }
    }
    return lit;
}

}  // namespace mikropic
