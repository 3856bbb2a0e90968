#include "preparation/picture_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "conversion/conversion_job.h"
#include "conversion/screen_fit.h"
#include "core/error.h"
#include "preparation/linear_light.h"
#include "preparation/tone.h"

namespace mikropic {

namespace {

// A scale as an exact fraction, so that the sizes it gives round the same on every machine.
struct Ratio {
    std::int64_t numerator;
    std::int64_t denominator;
};

bool isBelow(Ratio a, Ratio b) {
    return a.numerator * b.denominator < b.numerator * a.denominator;
}

Ratio smaller(Ratio a, Ratio b) {
    return isBelow(b, a) ? b : a;
}

// round(value × ratio / divisor), half up, at least 1.
int scaledSide(std::int64_t value, Ratio ratio, int divisor) {
    const std::int64_t numerator = value * ratio.numerator;
    const std::int64_t denominator = ratio.denominator * divisor;
    return static_cast<int>(std::max<std::int64_t>(1, (2 * numerator + denominator) / (2 * denominator)));
}

int blockPixelLines(bool compressedLines) {
    return compressedLines ? kCompressedBlockPixelLines : kBlockPixelLines;
}

// For one axis of an area-averaging resize: the source pixels each new pixel covers and by how much. In
// units of 1/newLength of a source pixel, source pixel i spans [i × newLength, (i + 1) × newLength) and new
// pixel j spans [j × oldLength, (j + 1) × oldLength), so every overlap is a whole number and each new pixel's
// weights add up to oldLength. Source indices start at first.
struct Coverage {
    int source;
    std::int64_t weight;
};

std::vector<std::vector<Coverage>> axisCoverage(int first, int oldLength, int newLength) {
    std::vector<std::vector<Coverage>> coverage(static_cast<std::size_t>(newLength));
    for (int j = 0; j < newLength; ++j) {
        const std::int64_t begin = std::int64_t{j} * oldLength;
        const std::int64_t end = begin + oldLength;
        for (auto i = static_cast<int>(begin / newLength); std::int64_t{i} * newLength < end; ++i) {
            const std::int64_t overlap =
                std::min(end, std::int64_t{i + 1} * newLength) - std::max(begin, std::int64_t{i} * newLength);
            coverage[static_cast<std::size_t>(j)].push_back({first + i, overlap});
        }
    }
    return coverage;
}

// Reads the pixels straight from the rows and the linear intensities from the table: a fit visits every pixel
// of pictures of many millions, and a call per pixel and channel is most of the time it takes.
Colour averageColour(const MemoryPicture& picture, const std::vector<Coverage>& columns,
                     const std::vector<Coverage>& rows, double area) {
    const std::array<float, kLargestCode + 1>& linear = LinearFromCodeTable();
    const auto width = static_cast<std::size_t>(picture.width());
    std::array<double, 3> sums{};
    for (const Coverage& row : rows) {
        const Colour* line = picture.colours().data() + static_cast<std::size_t>(row.source) * width;
        for (const Coverage& column : columns) {
            const Colour colour = line[column.source];
            const auto weight = static_cast<double>(row.weight * column.weight);
            sums[0] += weight * linear[(colour >> 16) & 0xFF];
            sums[1] += weight * linear[(colour >> 8) & 0xFF];
            sums[2] += weight * linear[colour & 0xFF];
        }
    }
    Colour result = 0;
    for (const double sum : sums) {
        result = result << 8 | static_cast<Colour>(CodeFromLinear(static_cast<float>(sum / area)));
    }
    return result;
}

int floorHalf(int value) {
    return value >= 0 ? value / 2 : (value - 1) / 2;
}

bool isOnStandardScreen(const PreparationOptions& options) {
    return options.resize == ResizeMode::StandardScreen || options.resize == ResizeMode::StandardScreenFill;
}

ScreenMode screenMode(const PreparationOptions& options) {
    return options.compressedLines ? kCompressedScreenMode : kNormalScreenMode;
}

// The canvas of the standard screen's picture area, in block pixels or in dots.
PictureSize standardCanvas(const PreparationOptions& options) {
    if (options.fontGlyphs) {
        return StandardDotArea(screenMode(options));
    }
    return {kStandardPictureWidth, kStandardPictureHeight};
}

bool asksForTone(const PreparationOptions& options) {
    return options.evenLight || options.autoLevels || options.brightness != 0 || options.contrast != 0 ||
           options.gamma != 1.0 || options.sharpen != 0.0;
}

bool asksForLuminance(const PreparationOptions& options) {
    return asksForTone(options) || options.threshold || options.dither;
}

MemoryPicture checkedResize(const MemoryPicture& picture, PictureRectangle region, PictureSize size) {
    if (std::int64_t{size.width} * size.height > kLargestPicturePixels) {
        throw Error("The resized picture would be " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                    " pixels, more than " + std::to_string(kLargestPicturePixels));
    }
    return ResizeRegion(picture, region, size);
}

MemoryPicture greyPicture(const GreyPlane& coded) {
    MemoryPicture result(coded.width, coded.height);
    for (int y = 0; y < coded.height; ++y) {
        for (int x = 0; x < coded.width; ++x) {
            result.setPixel(x, y, static_cast<Colour>(std::lround(coded.at(x, y) * kLargestCode)) * 0x010101);
        }
    }
    return result;
}

// The size a fit to the standard screen makes: block pixels, or dots for the font's glyphs.
PictureSize standardFitSize(PictureSize picture, const PreparationOptions& options) {
    if (options.fontGlyphs) {
        return FitInside(picture, standardCanvas(options), true);
    }
    return StandardScreenFitSize(picture, options.compressedLines);
}

// Where the picture lands on the cells: centred on the standard screen, from the first cell otherwise.
ScreenPlacement placementOf(PictureSize picture, const PreparationOptions& options) {
    ScreenPlacement placement;
    placement.mode = screenMode(options);
    if (isOnStandardScreen(options)) {
        placement.startsInRightHalf = floorHalf(kStandardPictureWidth - picture.width) % 2 != 0;
        placement.startsInBottomHalf = floorHalf(kStandardPictureHeight - picture.height) % 2 != 0;
    }
    return placement;
}

MemoryPicture blackAndWhiteOrGrey(const MemoryPicture& resized, const PreparationOptions& options, StopToken stop) {
    GreyPlane coded = TonedLuminance(resized, options);
    if (options.threshold) {
        return ApplyThreshold(coded, *options.threshold);
    }
    if (!options.dither || SearchesGlyphs(options)) {
        return greyPicture(coded);
    }
    Transform(coded, LinearFromCoded);
    return Dither(coded, *options.dither, placementOf({resized.width(), resized.height()}, options), std::move(stop));
}

template <class Number>
void requireWithin(const char* name, Number value, Number lowest, Number highest) {
    if (!(value >= lowest && value <= highest)) {
        std::ostringstream text;
        text << "The " << name << " must be " << lowest << " to " << highest;
        throw Error(text.str());
    }
}

}  // namespace

Colour CompositeOver(std::uint32_t argb, Colour background) {
    const auto alpha = static_cast<int>(argb >> 24);
    Colour result = 0;
    for (const int shift : {16, 8, 0}) {
        const auto front = static_cast<int>((argb >> shift) & 0xFF);
        const auto back = static_cast<int>((background >> shift) & 0xFF);
        const int mixed = (2 * (alpha * front + (kOpaqueAlpha - alpha) * back) + kOpaqueAlpha) / (2 * kOpaqueAlpha);
        result |= static_cast<Colour>(mixed) << shift;
    }
    return result;
}

PictureSize StandardDotArea(ScreenMode mode) {
    // The picture cells: each cell holds 2 × 2 block pixels.
    return {kStandardPictureWidth / 2 * kCellDots, kStandardPictureHeight / 2 * mode.linesPerRow};
}

MemoryPicture Invert(const MemoryPicture& picture) {
    MemoryPicture result(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            result.setPixel(x, y, ~picture.pixel(x, y) & kWhite);
        }
    }
    return result;
}

PictureSize FitInside(PictureSize picture, PictureSize bounds, bool upscale) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    Ratio scale = smaller({bounds.width, picture.width}, {bounds.height, picture.height});
    if (!upscale) {
        scale = smaller(scale, {1, 1});
    }
    return {scaledSide(picture.width, scale, 1), scaledSide(picture.height, scale, 1)};
}

PictureSize StandardScreenFitSize(PictureSize picture, bool compressLines) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const int lines = blockPixelLines(compressLines);
    // The scale in dots (and lines) per source pixel; a block pixel is kBlockPixelDots wide and lines high.
    const Ratio scale = smaller({kStandardPictureWidth * kBlockPixelDots, picture.width},
                                {kStandardPictureHeight * lines, picture.height});
    return {scaledSide(picture.width, scale, kBlockPixelDots), scaledSide(picture.height, scale, lines)};
}

PictureRectangle StandardScreenFillRectangle(PictureSize picture, bool compressLines) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const std::int64_t areaDots = std::int64_t{kStandardPictureWidth} * kBlockPixelDots;
    const std::int64_t areaLines = std::int64_t{kStandardPictureHeight} * blockPixelLines(compressLines);
    if (picture.width * areaLines > picture.height * areaDots) {
        const int width = scaledSide(picture.height, {areaDots, areaLines}, 1);
        return {floorHalf(picture.width - width), 0, width, picture.height};
    }
    const int height = scaledSide(picture.width, {areaLines, areaDots}, 1);
    return {0, floorHalf(picture.height - height), picture.width, height};
}

MemoryPicture Resize(const MemoryPicture& picture, PictureSize size) {
    return ResizeRegion(picture, {0, 0, picture.width(), picture.height()}, size);
}

MemoryPicture ResizeRegion(const MemoryPicture& picture, PictureRectangle region, PictureSize size) {
    const bool inside = region.left >= 0 && region.top >= 0 && region.left + region.width <= picture.width() &&
                        region.top + region.height <= picture.height();
    if (region.width <= 0 || region.height <= 0 || size.width <= 0 || size.height <= 0 || !inside) {
        return {};
    }
    if (region == PictureRectangle{0, 0, picture.width(), picture.height()} &&
        size == PictureSize{picture.width(), picture.height()}) {
        return picture;
    }
    const auto columns = axisCoverage(region.left, region.width, size.width);
    const auto rows = axisCoverage(region.top, region.height, size.height);
    const double area = static_cast<double>(region.width) * region.height;
    MemoryPicture result(size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            result.setPixel(
                x, y,
                averageColour(picture, columns[static_cast<std::size_t>(x)], rows[static_cast<std::size_t>(y)], area));
        }
    }
    return result;
}

MemoryPicture CentreOnCanvas(const MemoryPicture& picture, PictureSize canvas, Colour colour) {
    MemoryPicture result(canvas.width, canvas.height, colour);
    const int left = floorHalf(canvas.width - picture.width());
    const int top = floorHalf(canvas.height - picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            result.setPixel(left + x, top + y, picture.pixel(x, y));
        }
    }
    return result;
}

bool SearchesGlyphs(const PreparationOptions& options) {
    return options.fontGlyphs && options.dither == DitherMethod::Search;
}

PreparationOptions SetUpPreparation(const PreparationOptions& asked, const SaveOptions& save) {
    if (asked.resize == ResizeMode::FitInside) {
        requireWithin("width of the resize", asked.bounds.width, 1, kLargestResizeSide);
        requireWithin("height of the resize", asked.bounds.height, 1, kLargestResizeSide);
    }
    requireWithin("brightness", asked.brightness, -kToneRange, kToneRange);
    requireWithin("contrast", asked.contrast, -kToneRange, kToneRange);
    requireWithin("gamma", asked.gamma, kLowestGamma, kHighestGamma);
    requireWithin("sharpening", asked.sharpen, 0.0, kLargestSharpen);
    if (asked.threshold) {
        requireWithin("threshold", *asked.threshold, 0, kLargestThreshold);
        if (asked.dither) {
            throw Error("The threshold and the dither cannot be used together");
        }
    }
    PreparationOptions options = asked;
    options.compressedLines = ShowsCompressedLines(save);
    options.border = BorderColour(save.Border);
    return options;
}

bool RequestsPreparation(const PreparationOptions& options) {
    return options.resize != ResizeMode::None || asksForLuminance(options) || options.invert;
}

int ReadingReduction(PictureSize picture, const PreparationOptions& options) {
    PictureSize covered = picture;
    PictureSize made;
    switch (options.resize) {
        case ResizeMode::None:
            return 1;
        case ResizeMode::FitInside:
            made = FitInside(picture, options.bounds, options.upscale);
            break;
        case ResizeMode::StandardScreen:
            made = standardFitSize(picture, options);
            break;
        case ResizeMode::StandardScreenFill: {
            const PictureRectangle kept = StandardScreenFillRectangle(picture, options.compressedLines);
            covered = {kept.width, kept.height};
            made = standardCanvas(options);
            break;
        }
    }
    for (const int reduction : {8, 4, 2}) {
        if (covered.width / reduction >= kReducedReadingMargin * made.width &&
            covered.height / reduction >= kReducedReadingMargin * made.height) {
            return reduction;
        }
    }
    return 1;
}

ReadingReductionChooser ReadingReductionFor(const PreparationOptions& options) {
    return [options](int width, int height) { return ReadingReduction({width, height}, options); };
}

MemoryPicture ResizeForPreparation(const MemoryPicture& picture, const PreparationOptions& options) {
    const PictureSize size{picture.width(), picture.height()};
    const PictureRectangle whole{0, 0, size.width, size.height};
    switch (options.resize) {
        case ResizeMode::FitInside:
            return checkedResize(picture, whole, FitInside(size, options.bounds, options.upscale));
        case ResizeMode::StandardScreen:
            return checkedResize(picture, whole, standardFitSize(size, options));
        case ResizeMode::StandardScreenFill:
            return checkedResize(picture, StandardScreenFillRectangle(size, options.compressedLines),
                                 standardCanvas(options));
        case ResizeMode::None:
            break;
    }
    return picture;
}

GreyPlane TonedLuminance(const MemoryPicture& resized, const PreparationOptions& options) {
    GreyPlane coded = LinearLuminancePlane(resized);
    Transform(coded, CodedFromLinear);
    if (options.evenLight) {
        EvenOutLight(coded);
    }
    if (options.autoLevels) {
        ApplyLevels(coded, AutoLevelsRange(coded));
    }
    if (options.brightness != 0) {
        ApplyBrightness(coded, options.brightness);
    }
    if (options.contrast != 0) {
        ApplyContrast(coded, options.contrast);
    }
    if (options.gamma != 1.0) {
        ApplyGamma(coded, options.gamma);
    }
    if (options.sharpen != 0.0) {
        Sharpen(coded, options.sharpen);
    }
    return coded;
}

MemoryPicture PrepareResized(const MemoryPicture& resized, const PreparationOptions& options, StopToken stop) {
    MemoryPicture prepared =
        asksForLuminance(options) ? blackAndWhiteOrGrey(resized, options, std::move(stop)) : resized;
    if (options.invert) {
        prepared = Invert(prepared);
    }
    if (isOnStandardScreen(options)) {
        prepared = CentreOnCanvas(prepared, standardCanvas(options), options.border);
    }
    return prepared;
}

MemoryPicture PreparePicture(const MemoryPicture& picture, const PreparationOptions& options, StopToken stop) {
    return PrepareResized(ResizeForPreparation(picture, options), options, std::move(stop));
}

}  // namespace mikropic
