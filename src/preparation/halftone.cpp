/*
 * Turns a grey plane into pure black and white, either by one threshold on coded luminance or by a
 * dither on linear light. Both routes first make a row-by-row list of lit bits; the calls that
 * return a picture then paint it. Error diffusion and the ordered pattern take rows in order from
 * the top and hold only a few at once, while the search needs the whole plane and starts from a
 * Floyd–Steinberg result. Only the search uses the screen placement and the stop token.
 */
#include "preparation/halftone.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "preparation/block_search.h"

namespace mikropic {

namespace {

constexpr float kMiddleLight = 0.5F;

// The bits must be row by row at the plane's width, with one for each pixel; the plane gives only
// the size. The picture starts white, so only unlit pixels are written.
MemoryPicture pictureOfBits(const GreyPlane& plane, const std::vector<bool>& lit) {
    MemoryPicture result(plane.width, plane.height, kWhite);
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x) {
            if (!lit[static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.width) +
                     static_cast<std::size_t>(x)]) {
                result.setPixel(x, y, kBlack);
            }
        }
    }
    return result;
}

// Offsets point only to pixels not yet decided: to the right in the same row, or in a row below. A
// share pointing backwards would change a value already used.
struct Share {
    int dx;
    int dy;
    float fraction;
};

constexpr std::array<Share, 4> kFloydSteinbergShares{
    {{1, 0, 7.0F / 16}, {-1, 1, 3.0F / 16}, {0, 1, 5.0F / 16}, {1, 1, 1.0F / 16}}};
// These add up to 6/8, so a quarter of each error is dropped, unlike Floyd–Steinberg's shares,
// which pass on all of it.
constexpr std::array<Share, 6> kAtkinsonShares{
    {{1, 0, 1.0F / 8}, {2, 0, 1.0F / 8}, {-1, 1, 1.0F / 8}, {0, 1, 1.0F / 8}, {1, 1, 1.0F / 8}, {0, 2, 1.0F / 8}}};

// The diffusion reading the plane row by row: a row is read when the first error reaches it, and each value
// takes its errors in the order of a whole plane's.
template <std::size_t N>
std::vector<bool> diffuseErrors(int width, int height, const RowSource& linear, const std::array<Share, N>& shares) {
    int reach = 0;
    for (const Share& share : shares) {
        reach = std::max(reach, share.dy);
    }
    // The rows form a ring: the current one and those its errors can reach, two for
    // Floyd–Steinberg and three for Atkinson. Row y + reach takes the slot of row y − 1, which is
    // finished by then.
    const int held = reach + 1;
    std::vector<float> rows(static_cast<std::size_t>(held) * static_cast<std::size_t>(width));
    const auto row = [&](int y) {
        return rows.data() + static_cast<std::size_t>(y % held) * static_cast<std::size_t>(width);
    };
    std::vector<bool> lit(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    int read = 0;
    for (int y = 0; y < height; ++y) {
        // Reading overwrites the slot, so a row must be in place before any error is added to it.
        for (; read <= std::min(y + reach, height - 1); ++read) {
            linear(row(read));
        }
        for (int x = 0; x < width; ++x) {
            const float value = row(y)[x];
            const bool white = value >= kMiddleLight;
            lit[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = white;
            // A value of 0.6 turns white and leaves −0.4, of which Floyd–Steinberg gives the right
            // neighbour −0.175.
            const float error = value - (white ? 1.0F : 0.0F);
            for (const Share& share : shares) {
                const int nx = x + share.dx;
                const int ny = y + share.dy;
                // Shares that fall outside the picture are lost, not handed to other neighbours.
                if (nx >= 0 && nx < width && ny < height) {
                    row(ny)[nx] += error * share.fraction;
                }
            }
        }
    }
    return lit;
}

constexpr int kBayerSide = 4;
constexpr int kBayerLevels = kBayerSide * kBayerSide;
constexpr std::array<std::array<int, kBayerSide>, kBayerSide> kBayerMatrix{{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

std::vector<bool> orderedDither(int width, int height, const RowSource& linear) {
    std::vector<bool> lit(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<float> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        linear(row.data());
        for (int x = 0; x < width; ++x) {
            // The half step keeps thresholds between 0.03125 and 0.96875, so 0 stays black and 1
            // turns white; an even 0.5 lights 8 of every 16 pixels.
            const float threshold = (kBayerMatrix[y % kBayerSide][x % kBayerSide] + 0.5F) / kBayerLevels;
            lit[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                row[static_cast<std::size_t>(x)] >= threshold;
        }
    }
    return lit;
}

// A method missing from this list could not be found by its name.
constexpr DitherMethod kDitherMethods[] = {DitherMethod::FloydSteinberg, DitherMethod::Atkinson, DitherMethod::Ordered,
                                           DitherMethod::Search};

}  // namespace

std::string_view DitherMethodName(DitherMethod method) {
    switch (method) {
        case DitherMethod::FloydSteinberg:
            return "floyd-steinberg";
        case DitherMethod::Atkinson:
            return "atkinson";
        case DitherMethod::Ordered:
            return "ordered";
        case DitherMethod::Search:
            break;
    }
    return "search";
}

std::optional<DitherMethod> DitherMethodNamed(std::string_view name) {
    for (const DitherMethod method : kDitherMethods) {
        if (DitherMethodName(method) == name) {
            return method;
        }
    }
    return std::nullopt;
}

bool IsLitByThreshold(float coded, int threshold) {
    // Rounding to a whole code comes first: at threshold 97, a scaled value of 96.5 is lit and
    // 96.4 is not.
    return std::lround(coded * kLargestCode) >= threshold;
}

MemoryPicture ApplyThreshold(const GreyPlane& coded, int threshold) {
    std::vector<bool> lit(coded.values.size());
    for (std::size_t i = 0; i < lit.size(); ++i) {
        lit[i] = IsLitByThreshold(coded.values[i], threshold);
    }
    return pictureOfBits(coded, lit);
}

MemoryPicture Dither(const GreyPlane& linear, DitherMethod method, const ScreenPlacement& placement, StopToken stop) {
    return pictureOfBits(linear, DitheredBits(linear.width, linear.height, RowsOf(linear), method, placement, stop));
}

std::vector<bool> DitheredBits(int width, int height, const RowSource& linear, DitherMethod method,
                               const ScreenPlacement& placement, StopToken stop) {
    switch (method) {
        case DitherMethod::FloydSteinberg:
            return diffuseErrors(width, height, linear, kFloydSteinbergShares);
        case DitherMethod::Atkinson:
            return diffuseErrors(width, height, linear, kAtkinsonShares);
        case DitherMethod::Ordered:
            return orderedDither(width, height, linear);
        case DitherMethod::Search:
            break;
    }
    // The source's rows are gathered once, since both the diffusion and the search read them.
    const GreyPlane plane = PlaneOf(width, height, linear);
    return SearchBlocks(plane, diffuseErrors(width, height, RowsOf(plane), kFloydSteinbergShares), placement, stop);
}

}  // namespace mikropic
