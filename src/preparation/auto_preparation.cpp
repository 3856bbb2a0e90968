/*
 * Chooses preparation options by measuring the picture. Pure black and white is returned as asked;
 * anything else is resized, its luminance put in a histogram, and tested first for two separate
 * tones, then for ink on paper, and otherwise taken for a photograph. The kind decides between
 * threshold and dither and which tone steps are added, while settings already asked for gamma,
 * sharpening, threshold or dither are kept. The measurements use the same levels and even light
 * that the returned options switch on.
 */
#include "preparation/auto_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "preparation/tone.h"

namespace mikropic {

namespace {

constexpr int kLevels = kLargestCode + 1;
// Each side of the split must hold at least this share of the pixels to be a mode.
constexpr double kLeastModeShare = 0.02;
// The histogram is smoothed over this many levels before its valley is looked for.
constexpr int kSmoothingLevels = 9;

using Histogram = std::array<double, kLevels>;

// Gives each level's share of the pixels, so the shares add up to 1. The plane must not be empty,
// or the division is by zero; callers test for that first.
Histogram histogramOf(const GreyPlane& coded) {
    Histogram counts{};
    for (const float value : coded.values) {
        counts[static_cast<std::size_t>(std::clamp<long>(std::lround(value * (kLevels - 1)), 0, kLevels - 1))] += 1;
    }
    for (double& count : counts) {
        count /= static_cast<double>(coded.values.size());
    }
    return counts;
}

// Otsu's split: the threshold t (levels below it in the dark group) with the largest between-group variance,
// and that variance's share of the whole.
struct Split {
    int threshold = 0;
    double separation = 0;
    double darkShare = 0;
};

// One pass with running sums: the light group's mean follows from the total. With half the pixels
// at level 1 and half at 3, mean is 2 and variance 1; at threshold 2 the group means are 1 and 3,
// between is 0.5 * 0.5 * 4 = 1 and the separation 1. Threshold 3 ties, and the strict comparison
// keeps 2. A picture of one tone keeps the default Split, all zeros.
Split bestSplit(const Histogram& histogram) {
    double mean = 0;
    for (int level = 0; level < kLevels; ++level) {
        mean += level * histogram[static_cast<std::size_t>(level)];
    }
    double variance = 0;
    for (int level = 0; level < kLevels; ++level) {
        variance += (level - mean) * (level - mean) * histogram[static_cast<std::size_t>(level)];
    }
    Split best;
    double darkShare = 0;
    double darkSum = 0;
    for (int threshold = 1; threshold < kLevels; ++threshold) {
        darkShare += histogram[static_cast<std::size_t>(threshold - 1)];
        darkSum += (threshold - 1) * histogram[static_cast<std::size_t>(threshold - 1)];
        const double lightShare = 1 - darkShare;
        // With one group empty its mean would divide by zero.
        if (darkShare <= 0 || lightShare <= 0) {
            continue;
        }
        const double darkMean = darkSum / darkShare;
        const double lightMean = (mean - darkSum) / lightShare;
        const double between = darkShare * lightShare * (darkMean - lightMean) * (darkMean - lightMean);
        if (variance > 0 && between / variance > best.separation) {
            best = {threshold, between / variance, darkShare};
        }
    }
    return best;
}

Histogram smoothed(const Histogram& histogram) {
    Histogram result{};
    const int radius = kSmoothingLevels / 2;
    for (int level = 0; level < kLevels; ++level) {
        // Past either end the end level is repeated, so every result is a mean of nine values:
        // level 0 counts itself five times.
        for (int k = -radius; k <= radius; ++k) {
            result[static_cast<std::size_t>(level)] +=
                histogram[static_cast<std::size_t>(std::clamp(level + k, 0, kLevels - 1))] / kSmoothingLevels;
        }
    }
    return result;
}

// The range is half open and must not be empty; of equal peaks the lowest level wins.
std::size_t peakIn(const Histogram& histogram, int begin, int end) {
    return static_cast<std::size_t>(std::max_element(histogram.begin() + begin, histogram.begin() + end) -
                                    histogram.begin());
}

// The middle of the first stretch of lowest values between the two peaks.
int valleyBetween(const Histogram& histogram, std::size_t darkPeak, std::size_t lightPeak) {
    const auto lowest = std::min_element(histogram.begin() + static_cast<std::ptrdiff_t>(darkPeak),
                                         histogram.begin() + static_cast<std::ptrdiff_t>(lightPeak) + 1);
    auto end = lowest;
    while (end != histogram.begin() + static_cast<std::ptrdiff_t>(lightPeak) + 1 && *end == *lowest) {
        ++end;
    }
    // With the lowest values at levels 40 to 59, end stands at 60 and the result is 40 + 20 / 2 =
    // 50.
    return static_cast<int>((lowest - histogram.begin()) + (end - lowest) / 2);
}

// As the command line takes it: 1, 0.5.
std::string formattedNumber(double value) {
    // A stream drops trailing zeros, where std::to_string would give 0.500000.
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

PreparationOptions WithAutoResize(const PreparationOptions& asked) {
    PreparationOptions options = asked;
    if (options.resize == ResizeMode::None) {
        options.resize = ResizeMode::StandardScreen;
    }
    return options;
}

bool IsBlackAndWhite(const MemoryPicture& picture) {
    return IsBlackAndWhite(picture.rows());
}

// Alpha is masked off before comparing. A picture without pixels counts as black and white.
bool IsBlackAndWhite(PixelRows picture) {
    for (int y = 0; y < picture.height; ++y) {
        if (!std::all_of(picture.row(y), picture.row(y) + picture.width, [](std::uint32_t pixel) {
                const Colour colour = pixel & kWhite;
                return colour == kBlack || colour == kWhite;
            })) {
            return false;
        }
    }
    return true;
}

bool IsTextOnPaper(const GreyPlane& coded) {
    if (coded.values.empty()) {
        return false;
    }
    GreyPlane paper = PaperLight(coded);
    std::size_t onPaper = 0;
    std::size_t inked = 0;
    for (std::size_t i = 0; i < coded.values.size(); ++i) {
        // Each pixel is compared with the paper light at its own place, so uneven lighting matters
        // less. Shades between the two limits count as neither paper nor ink.
        onPaper += coded.values[i] >= (1 - kPaperTolerance) * paper.values[i] ? 1 : 0;
        inked += coded.values[i] < kInkShade * paper.values[i] ? 1 : 0;
    }
    const auto middle = paper.values.begin() + static_cast<std::ptrdiff_t>(paper.values.size() / 2);
    // Finds the median paper light. It reorders the values, so it must come after the loop that
    // pairs them with pixels by index.
    std::nth_element(paper.values.begin(), middle, paper.values.end());
    const auto size = static_cast<double>(coded.values.size());
    return static_cast<double>(onPaper) >= kLeastPaperShare * size &&
           static_cast<double>(inked) >= kLeastInkShare * size && *middle >= kLeastPaperLight;
}

std::optional<int> TwoToneThreshold(const GreyPlane& coded) {
    if (coded.values.empty()) {
        return std::nullopt;
    }
    const Histogram histogram = histogramOf(coded);
    const Split split = bestSplit(histogram);
    // The share tests also turn away the default Split, whose darkShare is 0, so peakIn below gets
    // a threshold of at least 1.
    if (split.separation < kTwoToneSeparation || split.darkShare < kLeastModeShare ||
        1 - split.darkShare < kLeastModeShare) {
        return std::nullopt;
    }
    const std::size_t darkPeak = peakIn(histogram, 0, split.threshold);
    const std::size_t lightPeak = peakIn(histogram, split.threshold, kLevels);
    // Peaks come from the raw histogram, the valley from the smoothed one, where stray gaps
    // between levels are evened out. A threshold of 0 would leave no level on the dark side.
    return std::clamp(valleyBetween(smoothed(histogram), darkPeak, lightPeak), 1, kLevels - 1);
}

AutoChoice AutoPreparation(const MemoryPicture& picture, const PreparationOptions& asked) {
    return AutoPreparation(picture.rows(), asked);
}

AutoChoice AutoPreparation(PixelRows picture, const PreparationOptions& asked) {
    if (IsBlackAndWhite(picture)) {
        return {asked, "black and white, left as it is"};
    }
    PreparationOptions options = WithAutoResize(asked);
    // The kind is judged at the block characters' size whatever the cells: resized to the glyphs' dots, the fine
    // texture of a photograph (bark, grass) passes for ink on paper.
    PreparationOptions judged = options;
    judged.fontGlyphs = false;
    const MemoryPicture resized = ResizeForPreparation(picture, judged);
    PreparationOptions levelled = judged;
    levelled.autoLevels = true;
    options.autoLevels = true;
    std::optional<int> threshold = TwoToneThreshold(TonedLuminance(resized, levelled));
    std::string description = threshold ? "two-tone" : "photo";
    // Paper is judged with the levels as asked: the test holds the median light to a fixed floor,
    // which stretching could shift.
    if (!threshold && IsTextOnPaper(TonedLuminance(resized, judged))) {
        levelled.evenLight = true;
        options.evenLight = true;
        // The split is measured again because even light changes the tones. It is taken without
        // TwoToneThreshold's tests, so text always gets a threshold.
        threshold = bestSplit(histogramOf(TonedLuminance(resized, levelled))).threshold;
        description = "text on paper, even light";
    }
    // A photograph is also lightened and sharpened unless the tone or the sharpening is asked (see the header).
    const bool photo = !threshold;
    // A gamma of 1.0 and a sharpening of 0.0 count as not asked. With gamma 1.2 asked, it is kept
    // and left out of the description, while sharpening may still be added.
    const bool lightened = photo && options.gamma == 1.0;
    const bool sharpened = photo && options.sharpen == 0.0;
    if (lightened) {
        options.gamma = kAutoPhotoGamma;
    }
    if (sharpened) {
        options.sharpen = kAutoPhotoSharpen;
    }
    // A threshold or dither already asked wins, even if the kind found would suggest the other.
    // Afterwards at least one is set, which the description below relies on when it reads dither.
    if (!options.threshold && !options.dither) {
        if (threshold) {
            options.threshold = threshold;
        } else {
            options.dither = DitherMethod::Atkinson;
        }
    }
    // Every kind but black and white gets its tones stretched; the steps are told in the order they run.
    description += ", levels auto";
    description += lightened ? ", gamma " + formattedNumber(kAutoPhotoGamma) : "";
    description += sharpened ? ", sharpen " + formattedNumber(kAutoPhotoSharpen) : "";
    description += options.threshold ? ", threshold " + std::to_string(*options.threshold)
                                     : ", dither " + std::string(DitherMethodName(*options.dither));
    return {options, description};
}

}  // namespace mikropic
