#include "preparation/auto_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <sstream>
#include <vector>

#include "preparation/tone.h"

namespace mikropic {

namespace {

constexpr int kLevels = kLargestCode + 1;
// Each side of the split must hold at least this share of the pixels to be a mode.
constexpr double kLeastModeShare = 0.02;
// The histogram is smoothed over this many levels before its valley is looked for.
constexpr int kSmoothingLevels = 9;
// The most pixels whose colours HasFewTones counts: enough to see a screenshot's few colours in any picture.
constexpr double kFewTonesSamples = 1 << 18;

using Histogram = std::array<double, kLevels>;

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
        for (int k = -radius; k <= radius; ++k) {
            result[static_cast<std::size_t>(level)] +=
                histogram[static_cast<std::size_t>(std::clamp(level + k, 0, kLevels - 1))] / kSmoothingLevels;
        }
    }
    return result;
}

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
    return static_cast<int>((lowest - histogram.begin()) + (end - lowest) / 2);
}

// The threshold that best splits the tones (Otsu's).
int splittingThreshold(const GreyPlane& coded) {
    return bestSplit(histogramOf(coded)).threshold;
}

// The options by which a picture's kind is judged: the block characters' resize, whatever the cells.
PreparationOptions judgedOptions(const PreparationOptions& options) {
    PreparationOptions judged = WithAutoResize(options);
    judged.fontGlyphs = false;
    return judged;
}

// Whether the picture, left as it is, lies within the standard screen's picture area.
bool fitsCanvas(PixelRows picture, const PreparationOptions& options) {
    const PictureSize canvas = StandardCanvas(options);
    return picture.width <= canvas.width && picture.height <= canvas.height;
}

// Every colour of the picture, or of an even grid of at most kFewTonesSamples of its pixels.
std::vector<Colour> sampledColours(PixelRows picture) {
    const double pixels = static_cast<double>(picture.width) * picture.height;
    const int step = std::max(1, static_cast<int>(std::ceil(std::sqrt(pixels / kFewTonesSamples))));
    std::vector<Colour> colours;
    for (int y = 0; y < picture.height; y += step) {
        for (int x = 0; x < picture.width; x += step) {
            colours.push_back(picture.row(y)[x] & kWhite);
        }
    }
    return colours;
}

// A background the automatic choice chooses, as the command line takes it.
std::string backgroundName(Colour background) {
    return background == kBlack ? "black" : "white";
}

// The share of black among the picture's (sampled) pixels.
double blackShare(PixelRows picture) {
    const std::vector<Colour> colours = sampledColours(picture);
    const auto black = std::count(colours.begin(), colours.end(), kBlack);
    return colours.empty() ? 0 : static_cast<double>(black) / static_cast<double>(colours.size());
}

// The threshold that leaves as much of the plane dark as the share given: a black-and-white picture resized keeps
// its ink's share, where a thin line, greyed by the resize, falls on the light side of any split of the tones.
int inkShareThreshold(const GreyPlane& coded, double darkShare) {
    const Histogram histogram = histogramOf(coded);
    double below = 0;
    int threshold = 1;
    while (threshold < kLevels - 1 && below + histogram[static_cast<std::size_t>(threshold - 1)] <= darkShare) {
        below += histogram[static_cast<std::size_t>(threshold - 1)];
        ++threshold;
    }
    return threshold;
}

// A black-and-white picture's threshold once resized: as much of it dark as its ink at least, more where the split
// of its tones lies higher (large letters, whose resized edges the split keeps bold).
int blackAndWhiteThreshold(const GreyPlane& coded, PixelRows picture) {
    return std::max(inkShareThreshold(coded, blackShare(picture)), splittingThreshold(coded));
}

// The kind of a picture that is not left as it is, by the first test it passes, and the threshold it takes (none
// for a photograph).
struct Kind {
    std::string name;
    std::optional<int> threshold;
    bool evenLight = false;
};

Kind kindOf(PixelRows picture, const MemoryPicture& resized, const PreparationOptions& judged, bool blackAndWhite) {
    PreparationOptions levelled = judged;
    levelled.autoLevels = true;
    const GreyPlane levelledLuminance = TonedLuminance(resized, levelled);
    if (blackAndWhite) {
        return {"black and white", blackAndWhiteThreshold(levelledLuminance, picture)};
    }
    if (const std::optional<int> threshold = TwoToneThreshold(levelledLuminance)) {
        return {"two-tone", threshold};
    }
    if (HasFewTones(picture)) {
        return {"few tones", splittingThreshold(levelledLuminance)};
    }
    if (IsTextOnPaper(TonedLuminance(resized, judged))) {
        levelled.evenLight = true;
        return {"text on paper", splittingThreshold(TonedLuminance(resized, levelled)), true};
    }
    return {"photo", std::nullopt};
}

// As the command line takes it: 1, 0.5.
std::string formattedNumber(double value) {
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
        onPaper += coded.values[i] >= (1 - kPaperTolerance) * paper.values[i] ? 1 : 0;
        inked += coded.values[i] < kInkShade * paper.values[i] ? 1 : 0;
    }
    const auto middle = paper.values.begin() + static_cast<std::ptrdiff_t>(paper.values.size() / 2);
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
    if (split.separation < kTwoToneSeparation || split.darkShare < kLeastModeShare ||
        1 - split.darkShare < kLeastModeShare) {
        return std::nullopt;
    }
    const std::size_t darkPeak = peakIn(histogram, 0, split.threshold);
    const std::size_t lightPeak = peakIn(histogram, split.threshold, kLevels);
    return std::clamp(valleyBetween(smoothed(histogram), darkPeak, lightPeak), 1, kLevels - 1);
}

AutoChoice AutoPreparation(const MemoryPicture& picture, const PreparationOptions& asked,
                           std::optional<Colour> chosenBackground) {
    return AutoPreparation(picture.rows(), asked, chosenBackground);
}

bool HasFewTones(PixelRows picture) {
    std::vector<Colour> colours = sampledColours(picture);
    if (colours.empty()) {
        return false;
    }
    std::sort(colours.begin(), colours.end());
    std::vector<std::size_t> counts;
    for (auto run = colours.begin(); run != colours.end();) {
        const auto next = std::upper_bound(run, colours.end(), *run);
        counts.push_back(static_cast<std::size_t>(next - run));
        run = next;
    }
    const auto most = counts.begin() + std::min<std::ptrdiff_t>(kFewTones, static_cast<std::ptrdiff_t>(counts.size()));
    std::partial_sort(counts.begin(), most, counts.end(), std::greater<>());
    const auto covered = static_cast<double>(std::accumulate(counts.begin(), most, std::size_t{0}));
    const auto size = static_cast<double>(colours.size());
    return covered >= kLeastFewTonesShare * size && static_cast<double>(counts.front()) >= kLeastGroundShare * size;
}

int SplittingThreshold(PixelRows picture, const PreparationOptions& options) {
    PreparationOptions judged = judgedOptions(options);
    judged.autoLevels = false;
    return splittingThreshold(TonedLuminance(ResizeForPreparation(picture, judged), judged));
}

AutoChoice AutoPreparation(PixelRows picture, const PreparationOptions& asked, std::optional<Colour> chosenBackground) {
    // Steps are told in the order they run: the background first, as the picture is read.
    const std::string background = chosenBackground ? ", background " + backgroundName(*chosenBackground) : "";
    const bool blackAndWhite = IsBlackAndWhite(picture);
    if (blackAndWhite && asked.resize == ResizeMode::None && fitsCanvas(picture, asked)) {
        return {asked, "black and white" + background + ", left as it is"};
    }
    PreparationOptions options = WithAutoResize(asked);
    // The kind is judged at the block characters' size whatever the cells: resized to the glyphs' dots, the fine
    // texture of a photograph (bark, grass) passes for ink on paper.
    const PreparationOptions judged = judgedOptions(options);
    const Kind kind = kindOf(picture, ResizeForPreparation(picture, judged), judged, blackAndWhite);
    options.autoLevels = true;
    options.evenLight = options.evenLight || kind.evenLight;
    const std::optional<int> threshold = kind.threshold;
    std::string description = kind.name;
    description += blackAndWhite && asked.resize == ResizeMode::None ? ", resize fit" : "";
    description += background;
    description += kind.evenLight ? ", even light" : "";
    // A photograph is also lightened and sharpened unless the tone or the sharpening is asked (see the header).
    const bool photo = !threshold;
    const bool lightened = photo && options.gamma == 1.0;
    const bool sharpened = photo && options.sharpen == 0.0;
    if (lightened) {
        options.gamma = kAutoPhotoGamma;
    }
    if (sharpened) {
        options.sharpen = kAutoPhotoSharpen;
    }
    if (!options.threshold && !options.dither) {
        if (threshold) {
            options.threshold = threshold;
        } else {
            options.dither = DitherMethod::Atkinson;
        }
    }
    // Every kind but black and white that fits gets its tones stretched.
    description += ", levels auto";
    description += lightened ? ", gamma " + formattedNumber(kAutoPhotoGamma) : "";
    description += sharpened ? ", sharpen " + formattedNumber(kAutoPhotoSharpen) : "";
    description += options.threshold ? ", threshold " + std::to_string(*options.threshold)
                                     : ", dither " + std::string(DitherMethodName(*options.dither));
    return {options, description};
}

}  // namespace mikropic
