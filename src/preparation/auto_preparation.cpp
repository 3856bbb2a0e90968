#include "preparation/auto_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <sstream>
#include <utility>
#include <vector>

#include "preparation/tone.h"

namespace mikropic {

namespace {

constexpr int kLevels = kLargestCode + 1;
// Each side of the split must hold at least this share of the pixels to be a mode.
constexpr double kLeastModeShare = 0.02;
// The least difference, in levels, between the mean tones of the two sides of a cover's split for the cover to have
// tones of its own: a logo in one colour, stretched, keeps a few shades within a level or five of its own.
constexpr double kLeastCoverToneSpread = 16;
// The histogram is smoothed over this many levels before its valley is looked for.
constexpr int kSmoothingLevels = 9;
// The most pixels whose colours HasFewTones counts: enough to see a screenshot's few colours in any picture.
constexpr double kFewTonesSamples = 1 << 18;

using Histogram = std::array<double, kLevels>;

// How much each pixel of a plane counts in its shares: 1 for the pixels judged, 0 for the others (see judgedCover),
// or, empty, each pixel once.
using Weights = GreyPlane;

std::size_t levelOf(float value) {
    return static_cast<std::size_t>(std::clamp<long>(std::lround(value * (kLevels - 1)), 0, kLevels - 1));
}

// The shares of the levels; with weights, of the weighted pixels (each pixel once where they weigh nothing).
Histogram histogramOf(const GreyPlane& coded, const Weights& weights = {}) {
    Histogram counts{};
    double total = 0;
    if (weights.values.size() == coded.values.size()) {
        for (std::size_t i = 0; i < coded.values.size(); ++i) {
            counts[levelOf(coded.values[i])] += weights.values[i];
            total += weights.values[i];
        }
    }
    if (total <= 0) {
        counts = {};
        for (const float value : coded.values) {
            counts[levelOf(value)] += 1;
        }
        total = static_cast<double>(coded.values.size());
    }
    for (double& count : counts) {
        count /= total;
    }
    return counts;
}

// Otsu's split: the threshold t (levels below it in the dark group) with the largest between-group variance,
// and that variance's share of the whole.
struct Split {
    int threshold = 0;
    double separation = 0;
    double darkShare = 0;
    // The mean levels of the two groups.
    double darkMean = 0;
    double lightMean = 0;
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
            best = {threshold, between / variance, darkShare, darkMean, lightMean};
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

// The threshold that best splits the tones (Otsu's).
int splittingThreshold(const GreyPlane& coded, const Weights& weights = {}) {
    return bestSplit(histogramOf(coded, weights)).threshold;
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

// One pixel that HasFewTones reads: its colour and how much it counts, 1, or 0 for one that the picture does not
// cover (almost) wholly.
struct Sample {
    Colour colour;
    double weight;
};

bool coversPicture(const AlphaPlane* alpha, PixelRows picture) {
    return alpha && alpha->width == picture.width && alpha->height == picture.height;
}

// Every pixel of the picture, or of an even grid of at most kFewTonesSamples of them; each wholly covered without
// an alpha of the picture's size.
std::vector<Sample> sampledPixels(PixelRows picture, const AlphaPlane* alpha = nullptr) {
    const double pixels = static_cast<double>(picture.width) * picture.height;
    const int step = std::max(1, static_cast<int>(std::ceil(std::sqrt(pixels / kFewTonesSamples))));
    const bool covered = coversPicture(alpha, picture);
    std::vector<Sample> samples;
    for (int y = 0; y < picture.height; y += step) {
        for (int x = 0; x < picture.width; x += step) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x);
            const bool counted = !covered || alpha->values[at] >= kLeastJudgedCover * kOpaqueAlpha;
            samples.push_back({picture.row(y)[x] & kWhite, counted ? 1.0 : 0.0});
        }
    }
    return samples;
}

// A colour of the picture's samples: how many samples have it, and the sum of their weights.
struct ColourShare {
    Colour colour;
    double count;
    double weight;
};

// Each colour of the picture's samples (sampledPixels) once: HasFewTones and HasLightGreyOnPaper read the same list.
std::vector<ColourShare> colourShares(PixelRows picture, const AlphaPlane* alpha) {
    std::vector<Sample> samples = sampledPixels(picture, alpha);
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.colour < b.colour; });
    std::vector<ColourShare> colours;
    for (auto run = samples.begin(); run != samples.end();) {
        const auto next =
            std::find_if(run, samples.end(), [&](const Sample& sample) { return sample.colour != run->colour; });
        colours.push_back(
            {run->colour, static_cast<double>(next - run),
             std::accumulate(run, next, 0.0, [](double sum, const Sample& sample) { return sum + sample.weight; })});
        run = next;
    }
    return colours;
}

bool hasFewTones(const std::vector<ColourShare>& colours) {
    std::vector<double> weights;
    double size = 0;
    for (const ColourShare& colour : colours) {
        weights.push_back(colour.weight);
        size += colour.weight;
    }
    if (size <= 0) {
        return false;
    }
    const auto most =
        weights.begin() + std::min<std::ptrdiff_t>(kFewTones, static_cast<std::ptrdiff_t>(weights.size()));
    std::partial_sort(weights.begin(), most, weights.end(), std::greater<>());
    const double covered = std::accumulate(weights.begin(), most, 0.0);
    return covered >= kLeastFewTonesShare * size && weights.front() >= kLeastGroundShare * size;
}

// Of every sample alike, whatever covers it.
bool hasLightGreyOnPaper(const std::vector<ColourShare>& colours) {
    const double size = std::accumulate(colours.begin(), colours.end(), 0.0,
                                        [](double sum, const ColourShare& colour) { return sum + colour.count; });
    const auto toneOf = [](const ColourShare& colour) { return CodedFromLinear(LinearLuminance(colour.colour)); };
    const auto ground = std::max_element(colours.begin(), colours.end(),
                                         [](const ColourShare& a, const ColourShare& b) { return a.count < b.count; });
    return ground != colours.end() && toneOf(*ground) > kLightestLightGrey &&
           std::any_of(colours.begin(), colours.end(), [&](const ColourShare& colour) {
               return colour.count >= kLeastLightGreyShare * size && toneOf(colour) >= kDarkestLightGrey &&
                      toneOf(colour) <= kLightestLightGrey;
           });
}

// The share of black among the picture's (sampled) pixels.
double blackShare(PixelRows picture) {
    const std::vector<Sample> samples = sampledPixels(picture);
    const auto black =
        std::count_if(samples.begin(), samples.end(), [](const Sample& sample) { return sample.colour == kBlack; });
    return samples.empty() ? 0 : static_cast<double>(black) / static_cast<double>(samples.size());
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
    PictureKind kind = PictureKind::Photo;
    std::optional<int> threshold;
    bool evenLight = false;
    // A photograph's gamma (PhotoGamma) and dither (PhotoDither).
    double gamma = 1.0;
    DitherMethod dither = DitherMethod::Atkinson;
};

// The pixels of a picture resized as judged (coded, its luminance) whose tones are judged: those it covers (almost)
// wholly, at least kLeastJudgedCover; none without an alpha of the picture's size, and none (every pixel) where
// they have a single tone. A pixel covered in part is the background mixed with the picture's outline, or a soft
// shadow, none of the picture's own tones; and a cover of one tone, a logo in one colour, shows nothing but its
// outline, which only the background around it sets off.
Weights judgedCover(PixelRows picture, const AlphaPlane* alpha, const PreparationOptions& judged,
                    const GreyPlane& coded) {
    if (!coversPicture(alpha, picture)) {
        return {};
    }
    Weights cover = ResizedCover(*alpha, ResizeStepFor({picture.width, picture.height}, judged));
    if (cover.values.size() != coded.values.size()) {
        return {};
    }
    for (float& weight : cover.values) {
        weight = weight >= kLeastJudgedCover ? 1.0F : 0.0F;
    }
    const Split split = bestSplit(histogramOf(coded, cover));
    const bool tones = split.separation > 0 && split.darkShare >= kLeastModeShare &&
                       1 - split.darkShare >= kLeastModeShare &&
                       split.lightMean - split.darkMean >= kLeastCoverToneSpread;
    return tones ? cover : Weights{};
}

// How far apart the lightest and darkest of a pixel's neighbours (the 3 x 3 around it, within the plane) lie.
float spreadAt(const GreyPlane& coded, int x, int y) {
    float darkest = coded.at(x, y);
    float lightest = darkest;
    for (int dy = std::max(0, y - 1); dy <= std::min(coded.height - 1, y + 1); ++dy) {
        for (int dx = std::max(0, x - 1); dx <= std::min(coded.width - 1, x + 1); ++dx) {
            darkest = std::min(darkest, coded.at(dx, dy));
            lightest = std::max(lightest, coded.at(dx, dy));
        }
    }
    return lightest - darkest;
}

// Whether a pixel's neighbours all lie within kFlatSpread of it and of each other: a pixel of a flat area, not of an
// edge or a texture.
bool isFlatAt(const GreyPlane& coded, int x, int y) {
    return spreadAt(coded, x, y) < kFlatSpread;
}

// A photograph's gamma, and its dither judged on its tones at that gamma as the conversion lightens them.
Kind photoKind(const MemoryPicture& resized, const PreparationOptions& levelled, const GreyPlane& levelledLuminance,
               const Weights& cover) {
    PreparationOptions lightened = levelled;
    lightened.gamma = PhotoGamma(levelledLuminance, cover);
    return {PictureKind::Photo, std::nullopt, false, lightened.gamma,
            PhotoDither(TonedLuminance(resized, lightened), cover)};
}

Kind kindOf(PixelRows picture, const AlphaPlane* alpha, const MemoryPicture& resized, const PreparationOptions& judged,
            bool blackAndWhite) {
    PreparationOptions levelled = judged;
    levelled.autoLevels = true;
    const GreyPlane levelledLuminance = TonedLuminance(resized, levelled);
    if (blackAndWhite) {
        return {PictureKind::BlackAndWhite, blackAndWhiteThreshold(levelledLuminance, picture)};
    }
    const Weights cover = judgedCover(picture, alpha, judged, levelledLuminance);
    const Kind photo = photoKind(resized, levelled, levelledLuminance, cover);
    if (const std::optional<int> threshold = TwoToneThreshold(levelledLuminance, cover)) {
        const MidTones middle = MidTonesOf(levelledLuminance, cover);
        return middle.share - middle.flatShare < kMostThresholdedUnevenMidToneShare
                   ? Kind{PictureKind::TwoTone, threshold}
                   : photo;
    }
    const std::vector<ColourShare> colours = colourShares(picture, cover.values.empty() ? nullptr : alpha);
    if (hasLightGreyOnPaper(colours)) {
        return photo;
    }
    if (hasFewTones(colours)) {
        return {PictureKind::FewTones, splittingThreshold(levelledLuminance, cover)};
    }
    if (MidTonesOf(levelledLuminance, cover).flatShare >= kMostFlatMidToneShare) {
        return photo;
    }
    if (IsTextOnPaper(TonedLuminance(resized, judged), cover)) {
        levelled.evenLight = true;
        return {PictureKind::TextOnPaper, splittingThreshold(TonedLuminance(resized, levelled), cover), true};
    }
    return photo;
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

bool IsTextOnPaper(const GreyPlane& coded, const GreyPlane& cover) {
    if (coded.values.empty()) {
        return false;
    }
    const bool weighed = cover.values.size() == coded.values.size();
    const auto weight = [&](std::size_t i) { return weighed ? double{cover.values[i]} : 1.0; };
    const GreyPlane paper = PaperLight(coded);
    double onPaper = 0;
    double inked = 0;
    double size = 0;
    // The paper's light with its weight, to find its (weighted) median.
    std::vector<std::pair<float, double>> light;
    light.reserve(coded.values.size());
    for (std::size_t i = 0; i < coded.values.size(); ++i) {
        onPaper += coded.values[i] >= (1 - kPaperTolerance) * paper.values[i] ? weight(i) : 0;
        inked += coded.values[i] < kInkShade * paper.values[i] ? weight(i) : 0;
        size += weight(i);
        light.emplace_back(paper.values[i], weight(i));
    }
    if (size <= 0) {
        return false;
    }
    std::sort(light.begin(), light.end());
    // The median: the light of the pixel past which lies half the weight (the upper middle of an even count).
    double below = 0;
    auto middle = light.begin();
    while (middle + 1 != light.end() && below + middle->second <= size / 2) {
        below += middle->second;
        ++middle;
    }
    return onPaper >= kLeastPaperShare * size && inked >= kLeastInkShare * size && middle->first >= kLeastPaperLight;
}

std::optional<int> TwoToneThreshold(const GreyPlane& coded, const GreyPlane& cover) {
    if (coded.values.empty()) {
        return std::nullopt;
    }
    const Histogram histogram = histogramOf(coded, cover);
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
                           std::optional<Colour> chosenBackground, const AlphaPlane* alpha) {
    return AutoPreparation(picture.rows(), asked, chosenBackground, alpha);
}

double PhotoGamma(const GreyPlane& levelled, const GreyPlane& cover) {
    const Histogram histogram = histogramOf(levelled, cover);
    double mean = 0;
    for (std::size_t level = 0; level < histogram.size(); ++level) {
        mean += static_cast<double>(level) * histogram[level] / (kLevels - 1);
    }
    if (mean <= 0 || mean >= 1) {
        return mean <= 0 ? kHighestAutoPhotoGamma : kLowestAutoPhotoGamma;
    }
    const double gamma = std::log(mean) / std::log(kAutoPhotoMean);
    return std::round(std::clamp(gamma, kLowestAutoPhotoGamma, kHighestAutoPhotoGamma) * 10) / 10;
}

bool HasFewTones(PixelRows picture, const AlphaPlane* alpha) {
    return hasFewTones(colourShares(picture, alpha));
}

DitherMethod PhotoDither(const GreyPlane& toned, const GreyPlane& cover) {
    const bool weighed = cover.values.size() == toned.values.size();
    double gentle = 0;
    double dark = 0;
    double size = 0;
    for (int y = 0; y < toned.height; ++y) {
        for (int x = 0; x < toned.width; ++x) {
            const double weight = weighed ? cover.at(x, y) : 1.0;
            const float spread = spreadAt(toned, x, y);
            gentle += spread >= kLeastGentleSpread && spread < kFlatSpread ? weight : 0;
            dark += toned.at(x, y) < kDarkGroundTone ? weight : 0;
            size += weight;
        }
    }
    const bool floyd = size > 0 && gentle >= kLeastGentleShare * size && dark < kMostDarkGroundShare * size;
    return floyd ? DitherMethod::FloydSteinberg : DitherMethod::Atkinson;
}

MidTones MidTonesOf(const GreyPlane& coded, const GreyPlane& cover) {
    const bool weighed = cover.values.size() == coded.values.size();
    MidTones middle;
    double size = 0;
    for (int y = 0; y < coded.height; ++y) {
        for (int x = 0; x < coded.width; ++x) {
            const float value = coded.at(x, y);
            const double weight = weighed ? cover.at(x, y) : 1.0;
            if (value >= kDarkestMidTone && value <= kLightestMidTone) {
                middle.share += weight;
                middle.flatShare += isFlatAt(coded, x, y) ? weight : 0;
            }
            size += weight;
        }
    }
    if (size > 0) {
        middle.share /= size;
        middle.flatShare /= size;
    }
    return middle;
}

bool HasLightGreyOnPaper(PixelRows picture) {
    return hasLightGreyOnPaper(colourShares(picture, nullptr));
}

int SplittingThreshold(PixelRows picture, const PreparationOptions& options, const AlphaPlane* alpha) {
    PreparationOptions judged = judgedOptions(options);
    judged.autoLevels = false;
    const GreyPlane luminance = TonedLuminance(ResizeForPreparation(picture, judged), judged);
    return splittingThreshold(luminance, judgedCover(picture, alpha, judged, luminance));
}

AutoChoice AutoPreparation(PixelRows picture, const PreparationOptions& asked, std::optional<Colour> chosenBackground,
                           const AlphaPlane* alpha) {
    AutoChoice choice;
    choice.background = chosenBackground;
    const bool blackAndWhite = IsBlackAndWhite(picture);
    if (blackAndWhite && asked.resize == ResizeMode::None && fitsCanvas(picture, asked)) {
        choice.options = asked;
        choice.kind = PictureKind::BlackAndWhite;
        choice.leftAsIs = true;
        return choice;
    }
    PreparationOptions options = WithAutoResize(asked);
    // The kind is judged at the block characters' size whatever the cells: resized to the glyphs' dots, the fine
    // texture of a photograph (bark, grass) passes for ink on paper.
    const PreparationOptions judged = judgedOptions(options);
    const Kind kind = kindOf(picture, alpha, ResizeForPreparation(picture, judged), judged, blackAndWhite);
    choice.kind = kind.kind;
    choice.fitted = blackAndWhite && asked.resize == ResizeMode::None;
    choice.evenLight = kind.evenLight;
    options.autoLevels = true;
    options.evenLight = options.evenLight || kind.evenLight;
    const std::optional<int> threshold = kind.threshold;
    // A photograph is also lightened and sharpened unless the tone or the sharpening is asked (see the header).
    const bool photo = !threshold;
    choice.lightened = photo && options.gamma == 1.0 && kind.gamma != 1.0;
    choice.sharpened = photo && options.sharpen == 0.0;
    if (choice.lightened) {
        options.gamma = kind.gamma;
    }
    if (choice.sharpened) {
        options.sharpen = kAutoPhotoSharpen;
    }
    if (!options.threshold && !options.dither) {
        if (threshold) {
            options.threshold = threshold;
        } else {
            options.dither = kind.dither;
        }
    }
    // The cells are chosen last: letters only where they add detail, unless the user moved the threshold.
    choice.glyphThresholdChosen = options.fontGlyphs && !options.glyphThreshold;
    if (choice.glyphThresholdChosen) {
        options.glyphThreshold = photo ? kAutoPhotoGlyphThreshold : kAutoGlyphThreshold;
    }
    choice.options = options;
    return choice;
}

std::string PictureKindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::BlackAndWhite:
            return "black and white";
        case PictureKind::TwoTone:
            return "two-tone";
        case PictureKind::FewTones:
            return "few tones";
        case PictureKind::TextOnPaper:
            return "text on paper";
        case PictureKind::Photo:
            break;
    }
    return "photo";
}

std::string AutoChoiceWords(const AutoChoice& choice) {
    // Steps are told in the order they run: the background first, as the picture is read.
    const std::string background = choice.background ? ", background " + AutoBackgroundName(*choice.background) : "";
    std::string words = PictureKindName(choice.kind);
    if (choice.leftAsIs) {
        return words + background + ", left as it is";
    }
    words += choice.fitted ? ", resize fit" : "";
    words += background;
    words += choice.evenLight ? ", even light" : "";
    // Every kind but black and white that fits gets its tones stretched.
    words += ", levels auto";
    const PreparationOptions& options = choice.options;
    words += choice.lightened ? ", gamma " + formattedNumber(options.gamma) : "";
    words += choice.sharpened ? ", sharpen " + formattedNumber(kAutoPhotoSharpen) : "";
    words += options.threshold ? ", threshold " + std::to_string(*options.threshold)
                               : ", dither " + std::string(DitherMethodName(*options.dither));
    // The cells are chosen last.
    words += choice.glyphThresholdChosen ? ", glyph threshold " + std::to_string(*options.glyphThreshold) : "";
    return words;
}

std::string AutoBackgroundName(Colour background) {
    return background == kBlack ? "black" : "white";
}

}  // namespace mikropic
