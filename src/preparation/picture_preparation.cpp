#include "preparation/picture_preparation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion/screen_fit.h"
#include "core/error.h"

namespace mikropic {

namespace {

constexpr int kLightest = 255;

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
int scaledSide(int value, Ratio ratio, int divisor) {
    const std::int64_t numerator = std::int64_t{value} * ratio.numerator;
    const std::int64_t denominator = ratio.denominator * divisor;
    return static_cast<int>(std::max<std::int64_t>(1, (2 * numerator + denominator) / (2 * denominator)));
}

std::size_t indexOf(int width, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The luminance of every pixel, row by row, as the error diffusion's working values.
std::vector<int> luminances(const MemoryPicture& picture) {
    std::vector<int> values;
    values.reserve(picture.colours().size());
    for (const Colour colour : picture.colours()) {
        values.push_back(Luminance(colour));
    }
    return values;
}

struct Share {
    int dx;
    int dy;
    int weight;
};

constexpr std::array<Share, 4> kFloydSteinbergShares{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
constexpr int kFloydSteinbergTotal = 16;
constexpr std::array<Share, 6> kAtkinsonShares{{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}};
constexpr int kAtkinsonTotal = 8;

template <std::size_t N>
MemoryPicture diffuseErrors(const MemoryPicture& picture, const std::array<Share, N>& shares, int total) {
    const int width = picture.width();
    const int height = picture.height();
    std::vector<int> values = luminances(picture);
    MemoryPicture result(width, height, kWhite);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int value = values[indexOf(width, x, y)];
            const bool white = value >= kMiddleLuminance;
            result.setPixel(x, y, white ? kWhite : kBlack);
            const int error = value - (white ? kLightest : 0);
            for (const Share& share : shares) {
                const int nx = x + share.dx;
                const int ny = y + share.dy;
                if (nx >= 0 && nx < width && ny < height) {
                    values[indexOf(width, nx, ny)] += error * share.weight / total;
                }
            }
        }
    }
    return result;
}

constexpr int kBayerSide = 4;
constexpr std::array<std::array<int, kBayerSide>, kBayerSide> kBayerMatrix{{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

MemoryPicture orderedDither(const MemoryPicture& picture) {
    MemoryPicture result(picture.width(), picture.height(), kWhite);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // 16 levels spread evenly over 0..255, each threshold in the middle of its step.
            const int threshold = 16 * kBayerMatrix[y % kBayerSide][x % kBayerSide] + 8;
            result.setPixel(x, y, Luminance(picture.pixel(x, y)) >= threshold ? kWhite : kBlack);
        }
    }
    return result;
}

// For one axis of an area-averaging resize: the source pixels each new pixel covers and by how much. In
// units of 1/newLength of a source pixel, source pixel i spans [i × newLength, (i + 1) × newLength) and new
// pixel j spans [j × oldLength, (j + 1) × oldLength), so every overlap is a whole number and each new pixel's
// weights add up to oldLength.
struct Coverage {
    int source;
    std::int64_t weight;
};

std::vector<std::vector<Coverage>> axisCoverage(int oldLength, int newLength) {
    std::vector<std::vector<Coverage>> coverage(static_cast<std::size_t>(newLength));
    for (int j = 0; j < newLength; ++j) {
        const std::int64_t begin = std::int64_t{j} * oldLength;
        const std::int64_t end = begin + oldLength;
        for (auto i = static_cast<int>(begin / newLength); std::int64_t{i} * newLength < end; ++i) {
            const std::int64_t overlap =
                std::min(end, std::int64_t{i + 1} * newLength) - std::max(begin, std::int64_t{i} * newLength);
            coverage[static_cast<std::size_t>(j)].push_back({i, overlap});
        }
    }
    return coverage;
}

Colour averageColour(const MemoryPicture& picture, const std::vector<Coverage>& columns,
                     const std::vector<Coverage>& rows) {
    std::array<std::int64_t, 3> sums{};
    for (const Coverage& row : rows) {
        for (const Coverage& column : columns) {
            const Colour colour = picture.pixel(column.source, row.source);
            const std::int64_t weight = row.weight * column.weight;
            sums[0] += weight * ((colour >> 16) & 0xFF);
            sums[1] += weight * ((colour >> 8) & 0xFF);
            sums[2] += weight * (colour & 0xFF);
        }
    }
    const std::int64_t area = std::int64_t{picture.width()} * picture.height();
    Colour result = 0;
    for (const std::int64_t sum : sums) {
        result = result << 8 | static_cast<Colour>((2 * sum + area) / (2 * area));
    }
    return result;
}

int floorHalf(int value) {
    return value >= 0 ? value / 2 : (value - 1) / 2;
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

PictureSize preparedSize(const MemoryPicture& picture, const PreparationOptions& options) {
    const PictureSize size{picture.width(), picture.height()};
    switch (options.resize) {
        case ResizeMode::FitInside:
            return FitInside(size, options.bounds, options.upscale);
        case ResizeMode::StandardScreen:
            if (options.fontGlyphs) {
                return FitInside(size, standardCanvas(options), options.upscale);
            }
            return StandardScreenFitSize(size, options.compressedLines, options.upscale);
        case ResizeMode::None:
            break;
    }
    return size;
}

MemoryPicture resized(const MemoryPicture& picture, const PreparationOptions& options) {
    const PictureSize size = preparedSize(picture, options);
    if (size == PictureSize{picture.width(), picture.height()}) {
        return picture;
    }
    if (std::int64_t{size.width} * size.height > kLargestPicturePixels) {
        throw Error("The resized picture would be " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                    " pixels, more than " + std::to_string(kLargestPicturePixels));
    }
    return Resize(picture, size);
}

MemoryPicture toBlackAndWhite(const MemoryPicture& picture, const PreparationOptions& options) {
    if (options.threshold) {
        return ApplyThreshold(picture, *options.threshold);
    }
    if (options.dither) {
        return Dither(picture, *options.dither);
    }
    return picture;
}

constexpr int kOpaqueAlpha = 255;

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

int Luminance(Colour colour) {
    const int red = static_cast<int>((colour >> 16) & 0xFF);
    const int green = static_cast<int>((colour >> 8) & 0xFF);
    const int blue = static_cast<int>(colour & 0xFF);
    return (299 * red + 587 * green + 114 * blue + 500) / 1000;
}

MemoryPicture ApplyThreshold(const MemoryPicture& picture, int threshold) {
    if (threshold < 0 || threshold > kLightest) {
        throw Error("The threshold must be 0 to 255");
    }
    MemoryPicture result(picture.width(), picture.height(), kWhite);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (Luminance(picture.pixel(x, y)) < threshold) {
                result.setPixel(x, y, kBlack);
            }
        }
    }
    return result;
}

MemoryPicture Dither(const MemoryPicture& picture, DitherMethod method) {
    switch (method) {
        case DitherMethod::FloydSteinberg:
            return diffuseErrors(picture, kFloydSteinbergShares, kFloydSteinbergTotal);
        case DitherMethod::Atkinson:
            return diffuseErrors(picture, kAtkinsonShares, kAtkinsonTotal);
        case DitherMethod::Ordered:
            break;
    }
    return orderedDither(picture);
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

PictureSize StandardScreenFitSize(PictureSize picture, bool compressLines, bool upscale) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const int lines = compressLines ? kCompressedBlockPixelLines : kBlockPixelLines;
    // The scale in dots (and lines) per source pixel; a block pixel is kBlockPixelDots wide and lines high.
    Ratio scale = smaller({kStandardPictureWidth * kBlockPixelDots, picture.width},
                          {kStandardPictureHeight * lines, picture.height});
    if (!upscale) {
        scale = smaller(scale, {std::min(kBlockPixelDots, lines), 1});
    }
    return {scaledSide(picture.width, scale, kBlockPixelDots), scaledSide(picture.height, scale, lines)};
}

MemoryPicture Resize(const MemoryPicture& picture, PictureSize size) {
    if (picture.width() == 0 || picture.height() == 0 || size.width <= 0 || size.height <= 0) {
        return {};
    }
    const auto columns = axisCoverage(picture.width(), size.width);
    const auto rows = axisCoverage(picture.height(), size.height);
    MemoryPicture result(size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            result.setPixel(
                x, y, averageColour(picture, columns[static_cast<std::size_t>(x)], rows[static_cast<std::size_t>(y)]));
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

bool RequestsPreparation(const PreparationOptions& options) {
    return options.resize != ResizeMode::None || options.threshold || options.dither || options.invert;
}

MemoryPicture PreparePicture(const MemoryPicture& picture, const PreparationOptions& options) {
    MemoryPicture prepared = toBlackAndWhite(resized(picture, options), options);
    if (options.invert) {
        prepared = Invert(prepared);
    }
    if (options.resize == ResizeMode::StandardScreen) {
        prepared = CentreOnCanvas(prepared, standardCanvas(options), options.border);
    }
    return prepared;
}

}  // namespace mikropic
