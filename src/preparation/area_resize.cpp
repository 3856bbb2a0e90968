/*
 * Shrinks or enlarges a picture, or a region of it, by averaging the source area under each new
 * pixel. Weights are worked out per axis, and a pixel's weight is the product of its row's and its
 * column's. Colours are averaged as linear intensities and turned back into codes, while alpha is
 * averaged as it stands, over the same weights, so cover and colours resized by one step line up.
 * A region that is empty or reaches outside its source gives an empty result, not an error.
 */
#include "preparation/area_resize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "preparation/linear_light.h"

namespace mikropic {

namespace {

// For one axis of an area-averaging resize: the source pixels each new pixel covers and by how much. In
// units of 1/newLength of a source pixel, source pixel i spans [i × newLength, (i + 1) × newLength) and new
// pixel j spans [j × oldLength, (j + 1) × oldLength), so every overlap is a whole number and each new pixel's
// weights add up to oldLength. Source indices start at first.
struct Coverage {
    int source;
    std::int64_t weight;
};

// With oldLength 3 and newLength 2, new pixel 0 spans [0, 3) and takes source pixel 0 with weight
// 2 and pixel 1 with weight 1; new pixel 1 spans [3, 6) and takes pixel 1 with weight 1 and pixel
// 2 with weight 2.
std::vector<std::vector<Coverage>> axisCoverage(int first, int oldLength, int newLength) {
    std::vector<std::vector<Coverage>> coverage(static_cast<std::size_t>(newLength));
    for (int j = 0; j < newLength; ++j) {
        const std::int64_t begin = std::int64_t{j} * oldLength;
        const std::int64_t end = begin + oldLength;
        // The division rounds down to the source pixel that holds begin, so the first overlap is
        // never empty; the products are 64-bit because two picture sides multiplied can pass the
        // range of int.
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
Colour averageColour(PixelRows picture, const std::vector<Coverage>& columns, const std::vector<Coverage>& rows,
                     double area) {
    const std::array<float, kLargestCode + 1>& linear = LinearFromCodeTable();
    std::array<double, 3> sums{};
    for (const Coverage& row : rows) {
        const std::uint32_t* line = picture.row(row.source);
        for (const Coverage& column : columns) {
            const Colour colour = line[column.source];
            // Over one new pixel these products add up to area, the region's width times its
            // height, so dividing the sums by area gives a true average.
            const auto weight = static_cast<double>(row.weight * column.weight);
            sums[0] += weight * linear[(colour >> 16) & 0xFF];
            sums[1] += weight * linear[(colour >> 8) & 0xFF];
            sums[2] += weight * linear[colour & 0xFF];
        }
    }
    Colour result = 0;
    // Red goes in first and is shifted up twice, which leaves the result as 0xRRGGBB.
    for (const double sum : sums) {
        result = result << 8 | static_cast<Colour>(CodeFromLinear(static_cast<float>(sum / area)));
    }
    return result;
}

MemoryPicture checkedResize(PixelRows picture, PictureRectangle region, PictureSize size) {
    // Widened before multiplying so that the product cannot overflow int, and tested before any
    // memory is taken for the new picture.
    if (std::int64_t{size.width} * size.height > kLargestPicturePixels) {
        throw Error("The resized picture would be " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                    " pixels, more than " + std::to_string(kLargestPicturePixels));
    }
    return ResizeRegion(picture, region, size);
}

}  // namespace

// One ratio serves both sides, which keeps the proportions: 400 x 200 into 100 x 100 has ratios
// 1/4 and 1/2, takes 1/4 and gives 100 x 50. Without upscale the ratio is capped at 1. An empty
// picture returns early, since its sides would be the ratios' denominators.
PictureSize FitInside(PictureSize picture, PictureSize bounds, bool upscale) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    Ratio scale = Smaller({bounds.width, picture.width}, {bounds.height, picture.height});
    if (!upscale) {
        scale = Smaller(scale, {1, 1});
    }
    return {ScaledSide(picture.width, scale, 1), ScaledSide(picture.height, scale, 1)};
}

MemoryPicture Resize(const MemoryPicture& picture, PictureSize size) {
    return ResizeRegion(picture, {0, 0, picture.width(), picture.height()}, size);
}

MemoryPicture ResizeRegion(const MemoryPicture& picture, PictureRectangle region, PictureSize size) {
    return ResizeRegion(picture.rows(), region, size);
}

MemoryPicture ResizeRegion(PixelRows picture, PictureRectangle region, PictureSize size) {
    const bool inside = region.left >= 0 && region.top >= 0 && region.left + region.width <= picture.width &&
                        region.top + region.height <= picture.height;
    if (region.width <= 0 || region.height <= 0 || size.width <= 0 || size.height <= 0 || !inside) {
        return {};
    }
    // At an unchanged size the pixels are copied with only their top byte cleared, sparing the
    // colours a round trip through linear light.
    if (size == PictureSize{region.width, region.height}) {
        std::vector<Colour> colours;
        colours.reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
        for (int y = region.top; y < region.top + region.height; ++y) {
            std::transform(picture.row(y) + region.left, picture.row(y) + region.left + region.width,
                           std::back_inserter(colours), [](std::uint32_t pixel) { return pixel & kWhite; });
        }
        return MemoryPicture(size.width, size.height, std::move(colours));
    }
    // Every row of the result shares the same column weights, so each axis is worked out once and
    // not per pixel.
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

// The canvas is filled with the colour first, so whatever the picture does not cover keeps it.
MemoryPicture CentreOnCanvas(const MemoryPicture& picture, PictureSize canvas, Colour colour) {
    MemoryPicture result(canvas.width, canvas.height, colour);
    PaintCentred(picture, result);
    return result;
}

// Only a bounded step is held to kLargestPicturePixels and can throw for its size.
MemoryPicture Resized(PixelRows picture, const ResizeStep& step) {
    return step.bounded ? checkedResize(picture, step.region, step.size)
                        : ResizeRegion(picture, step.region, step.size);
}

GreyPlane ResizedCover(const AlphaPlane& alpha, const ResizeStep& step) {
    const PictureRectangle& region = step.region;
    if (region.width <= 0 || region.height <= 0 || step.size.width <= 0 || step.size.height <= 0 || region.left < 0 ||
        region.top < 0 || region.left + region.width > alpha.width || region.top + region.height > alpha.height) {
        return {};
    }
    const auto columns = axisCoverage(region.left, region.width, step.size.width);
    const auto rows = axisCoverage(region.top, region.height, step.size.height);
    // Including kOpaqueAlpha in the divisor scales the cover to 0 to 1: one new pixel over an
    // opaque and a fully transparent one gets 0.5.
    const double area = static_cast<double>(region.width) * region.height * kOpaqueAlpha;
    GreyPlane cover(step.size.width, step.size.height);
    for (int y = 0; y < step.size.height; ++y) {
        for (int x = 0; x < step.size.width; ++x) {
            double sum = 0;
            for (const Coverage& row : rows[static_cast<std::size_t>(y)]) {
                // Alpha rows lie end to end, alpha.width values each, and row.source already
                // counts from the top of the whole plane, not of the region.
                const std::uint8_t* line =
                    alpha.values.data() + static_cast<std::size_t>(row.source) * static_cast<std::size_t>(alpha.width);
                for (const Coverage& column : columns[static_cast<std::size_t>(x)]) {
                    sum += static_cast<double>(row.weight * column.weight) * line[column.source];
                }
            }
            cover.at(x, y) = static_cast<float>(sum / area);
        }
    }
    return cover;
}

}  // namespace mikropic
