/*
 * Tone adjustments run as chains of row sources: asking the last one for a row makes it draw the
 * rows it needs from the ones before it. Each source keeps its own row counter, so rows come once,
 * from the top down, and a second reading needs a new source. Where a step needs both a value and
 * its blurred surroundings, one shared window feeds the two. The whole-plane functions wrap the
 * row versions or pass each value through a tone curve, while the automatic range is found by
 * counting values in two readings.
 */
#include "preparation/tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>

namespace mikropic {

namespace {

float clamped(double value) {
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

constexpr double kContrastFullScale = 100.0;
constexpr double kBrightnessFullScale = 100.0;

// A source of the rows a window holds, one after another from the top.
RowSource windowRows(const std::shared_ptr<RowWindow>& window, int width) {
    return [window, width, y = 0](float* row) mutable { std::copy_n(window->row(y++), width, row); };
}

// The lightest within kPaperReach, along each row.
RowSource lightestAcross(int width, RowSource coded) {
    return [coded = std::move(coded), width,
            line = std::vector<float>(static_cast<std::size_t>(width))](float* row) mutable {
        coded(line.data());
        for (int x = 0; x < width; ++x) {
            float lightest = 0;
            // Cutting the reach off at the edges equals repeating the edge pixel, since a repeated
            // value can't raise a maximum. Column 0 looks at columns 0 to 4, column 10 at 6 to 14.
            for (int k = std::max(0, x - kPaperReach); k <= std::min(width - 1, x + kPaperReach); ++k) {
                lightest = std::max(lightest, line[static_cast<std::size_t>(k)]);
            }
            row[x] = lightest;
        }
    };
}

RowSource paperLightRows(int width, int height, RowSource coded) {
    // The lightest of a 9 × 9 square is found in two passes, along the rows and then down the
    // columns of those results, so a pixel takes at most 18 comparisons instead of 81.
    auto across = std::make_shared<RowWindow>(width, height, kPaperReach, lightestAcross(width, std::move(coded)));
    RowSource lightest = [across, width, height, y = 0](float* row) mutable {
        std::fill_n(row, width, 0.0F);
        for (int k = std::max(0, y - kPaperReach); k <= std::min(height - 1, y + kPaperReach); ++k) {
            const float* line = across->row(k);
            for (int x = 0; x < width; ++x) {
                row[x] = std::max(row[x], line[x]);
            }
        }
        ++y;
    };
    const std::vector<float> kernel = GaussianKernel(kPaperReach);
    return BlurredRows(width, height, std::move(lightest), kernel, kernel);
}

// The bits of one as the other: std::bit_cast, which the WebAssembly build's library lacks.
template <typename To, typename From>
To sameBits(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

// A value's place in the order of floats as an unsigned number: equal values alike, a smaller one lower.
std::uint32_t orderKey(float value) {
    // The bits of positive floats already ascend with the value, so setting the top bit only lifts
    // them above the negatives. Those ascend with magnitude, so they are inverted: 1.0
    // (0x3F800000) becomes 0xBF800000 and −1.0 (0xBF800000) becomes 0x407FFFFF.
    const auto bits = sameBits<std::uint32_t>(value);
    return (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
}

float valueOfKey(std::uint32_t key) {
    return sameBits<float>((key & 0x80000000U) != 0 ? key & 0x7FFFFFFFU : ~key);
}

constexpr int kKeyHalfBits = 16;
constexpr std::size_t kKeyHalves = std::size_t{1} << kKeyHalfBits;

// The bucket of the counts holding the value of a rank, and the rank within it.
std::pair<std::uint32_t, std::uint64_t> bucketOf(const std::vector<std::uint64_t>& counts, std::uint64_t rank) {
    std::uint32_t bucket = 0;
    // The rank must be below the sum of the counts, or the walk runs past the end. With counts 3,
    // 0, 4, rank 5 gives bucket 2 and rank 2 within it.
    while (rank >= counts[bucket]) {
        rank -= counts[bucket];
        ++bucket;
    }
    return {bucket, rank};
}

// The values of the given ranks among all of the rows' values, as if sorted: the upper halves of their keys
// counted in one reading, the lower halves of those in the chosen buckets in a second.
std::array<float, 2> valuesOfRanks(int width, int height, const std::function<RowSource()>& rows,
                                   std::array<std::uint64_t, 2> ranks) {
    std::vector<float> line(static_cast<std::size_t>(width));
    const auto forEachKey = [&](auto&& visit) {
        // Both readings must deliver the same values, since the ranks left over from the first are
        // looked up in the counts of the second.
        RowSource source = rows();
        for (int y = 0; y < height; ++y) {
            source(line.data());
            for (const float value : line) {
                visit(orderKey(value));
            }
        }
    };
    std::vector<std::uint64_t> upper(kKeyHalves);
    forEachKey([&](std::uint32_t key) { ++upper[key >> kKeyHalfBits]; });
    std::array<std::pair<std::uint32_t, std::uint64_t>, 2> buckets{};
    std::array<std::vector<std::uint64_t>, 2> lower;
    // Each rank has its own table of lower halves, so both may fall in the same upper bucket.
    for (std::size_t k = 0; k < 2; ++k) {
        buckets[k] = bucketOf(upper, ranks[k]);
        lower[k].assign(kKeyHalves, 0);
    }
    forEachKey([&](std::uint32_t key) {
        for (std::size_t k = 0; k < 2; ++k) {
            if (key >> kKeyHalfBits == buckets[k].first) {
                ++lower[k][key & (kKeyHalves - 1)];
            }
        }
    });
    std::array<float, 2> values{};
    for (std::size_t k = 0; k < 2; ++k) {
        values[k] = valueOfKey(buckets[k].first << kKeyHalfBits | bucketOf(lower[k], buckets[k].second).first);
    }
    return values;
}

}  // namespace

GreyPlane PaperLight(const GreyPlane& coded) {
    return PlaneOf(coded.width, coded.height, paperLightRows(coded.width, coded.height, RowsOf(coded)));
}

RowSource EvenedOutRows(int width, int height, RowSource coded) {
    // The paper's light of a row reads the rows to its blur's and its lightest's reach below it.
    const int reach = kPaperReach + static_cast<int>(GaussianKernel(kPaperReach).size() / 2);
    auto window = std::make_shared<RowWindow>(width, height, reach, std::move(coded));
    RowSource paper = paperLightRows(width, height, windowRows(window, width));
    return [window, paper = std::move(paper), width, y = 0](float* row) mutable {
        // The row holds the paper's light until the division replaces it. Making it draws the
        // window ahead by the reach, which is why the window must still keep row y.
        paper(row);
        const float* values = window->row(y++);
        for (int x = 0; x < width; ++x) {
            // A coded 0.3 on paper of 0.6 becomes 0.5; where the paper is 0 the result is black,
            // avoiding a division by zero.
            row[x] = row[x] > 0 ? clamped(values[x] / row[x]) : 0.0F;
        }
    };
}

void EvenOutLight(GreyPlane& coded) {
    coded = PlaneOf(coded.width, coded.height, EvenedOutRows(coded.width, coded.height, RowsOf(coded)));
}

LevelsRange AutoLevelsRange(const GreyPlane& coded) {
    return AutoLevelsRange(coded.width, coded.height, [&coded] { return RowsOf(coded); });
}

LevelsRange AutoLevelsRange(int width, int height, const std::function<RowSource()>& rows) {
    const auto count = static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0));
    if (count == 0) {
        return {};
    }
    // Rounded down: 1000 pixels give ranks 5 and 994, and fewer than 200 give the plain minimum
    // and maximum.
    const auto clipped = static_cast<std::uint64_t>(static_cast<double>(count) * kLevelsClippedFraction);
    const std::array<float, 2> values = valuesOfRanks(width, height, rows, {clipped, count - 1 - clipped});
    return {values[0], values[1]};
}

// Contrast 0 gets a slope of exactly 1.0 instead of a computed tangent, whose rounding could
// defeat the exact comparisons that leave the step out. Contrast 50 gives about 2.41. Without a
// range the width is 0, which turns levels off.
ToneCurve::ToneCurve(std::optional<LevelsRange> levels, int brightness, int contrast, double gamma)
    : m_levels(levels.value_or(LevelsRange{})),
      m_levelsWidth(levels ? static_cast<double>(levels->light) - levels->dark : 0.0),
      m_brightness(brightness / kBrightnessFullScale),
      m_contrastSlope(contrast == 0 ? 1.0 : std::tan((contrast / kContrastFullScale + 1) * std::numbers::pi / 4)),
      m_gamma(gamma) {}

bool ToneCurve::changesNothing() const {
    return m_levelsWidth <= 0 && m_brightness == 0 && m_contrastSlope == 1.0 && m_gamma == 1.0;
}

// Clamping after each step means that tones clipped by one can't be brought back by the next. With
// levels 0.2 to 0.8, brightness 20 and contrast 50, 0.35 becomes 0.25, then 0.40, then about 0.26.
float ToneCurve::operator()(float value) const {
    if (m_levelsWidth > 0) {
        value = clamped((value - m_levels.dark) / m_levelsWidth);
    }
    if (m_brightness != 0) {
        const double amount = m_brightness;
        value = clamped(amount < 0 ? value * (1 + amount) : value + (1 - value) * amount);
    }
    if (m_contrastSlope != 1.0) {
        value = clamped((value - 0.5) * m_contrastSlope + 0.5);
    }
    if (m_gamma != 1.0) {
        value = clamped(std::pow(static_cast<double>(value), 1 / m_gamma));
    }
    return value;
}

void ApplyLevels(GreyPlane& coded, LevelsRange range) {
    Transform(coded, ToneCurve(range, 0, 0, 1.0));
}

void ApplyBrightness(GreyPlane& coded, int brightness) {
    Transform(coded, ToneCurve(std::nullopt, brightness, 0, 1.0));
}

void ApplyContrast(GreyPlane& coded, int contrast) {
    Transform(coded, ToneCurve(std::nullopt, 0, contrast, 1.0));
}

void ApplyGamma(GreyPlane& coded, double gamma) {
    Transform(coded, ToneCurve(std::nullopt, 0, 0, gamma));
}

RowSource SharpenedRows(int width, int height, RowSource coded, double amount) {
    const std::vector<float> kernel = GaussianKernel(kSharpenDeviation);
    auto window = std::make_shared<RowWindow>(width, height, static_cast<int>(kernel.size() / 2), std::move(coded));
    RowSource blurred = BlurredRows(width, height, windowRows(window, width), kernel, kernel);
    return [window, blurred = std::move(blurred), width, amount, y = 0](float* row) mutable {
        blurred(row);
        const float* values = window->row(y++);
        for (int x = 0; x < width; ++x) {
            const double value = values[x];
            // Flat areas equal their blur and stay as they are; 0.6 over a blur of 0.5 with amount
            // 2 becomes 0.8. The clamp catches overshoot beside strong edges.
            row[x] = clamped(value + amount * (value - row[x]));
        }
    };
}

void Sharpen(GreyPlane& coded, double amount) {
    coded = PlaneOf(coded.width, coded.height, SharpenedRows(coded.width, coded.height, RowsOf(coded), amount));
}

}  // namespace mikropic
