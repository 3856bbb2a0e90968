#include "preparation/halftone.h"

#include <gtest/gtest.h>

#include <stop_token>

#include <cmath>
#include <string>
#include <vector>

#include "preparation/block_search.h"
#include "preparation/picture_preparation.h"
#include "support/picture_text.h"

namespace mikropic {
namespace {

using test_support::Art;
using test_support::Grey;
using test_support::PictureOf;

GreyPlane planeOf(const std::vector<std::vector<float>>& rows) {
    GreyPlane plane(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            plane.at(static_cast<int>(x), static_cast<int>(y)) = rows[y][x];
        }
    }
    return plane;
}

struct ThresholdCase {
    int threshold;
    const char* result;
};

class ThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

// Black, grey 127, grey 128, white, pure red and pure blue. Red's luminance is 0.2126 in linear light, code
// 127.1; blue's 0.0722, code 75.96: in linear light red is as dark as grey 127 and blue as grey 76.
TEST_P(ThresholdTest, DarkerThanTheThresholdBecomesBlack) {
    const MemoryPicture picture = PictureOf({{0x000000, 0x7F7F7F, 0x808080, 0xFFFFFF, 0xFF0000, 0x0000FF}});
    PreparationOptions options;
    options.threshold = GetParam().threshold;
    EXPECT_EQ(Art(PreparePicture(picture, options)), std::vector<std::string>{GetParam().result});
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ThresholdTest,
                         ::testing::Values(ThresholdCase{0, "......"}, ThresholdCase{1, "X....."},
                                           ThresholdCase{76, "X....."}, ThresholdCase{77, "X....X"},
                                           ThresholdCase{127, "X....X"}, ThresholdCase{128, "XX..XX"},
                                           ThresholdCase{129, "XXX.XX"}, ThresholdCase{255, "XXX.XX"}));

struct DitherCase {
    const char* name;
    DitherMethod method;
    std::vector<std::vector<float>> light;
    std::vector<std::string> result;
};

class DitherPatternTest : public ::testing::TestWithParam<DitherCase> {};

TEST_P(DitherPatternTest, GivesTheExactPattern) {
    EXPECT_EQ(Art(Dither(planeOf(GetParam().light), GetParam().method)), GetParam().result);
}

const DitherCase kDitherCases[] = {
    // Only the 7/16 share to the right: 0.4 → 0.575 → 0.214 → 0.494 → 0.616.
    {"FloydSteinbergAlongARow", DitherMethod::FloydSteinberg, {{0.4F, 0.4F, 0.4F, 0.4F, 0.4F}}, {"X.XX."}},
    // Only the 5/16 share below: 0.6, then 0.3 − 0.125, then 0.5 + 0.055.
    {"FloydSteinbergDownAColumn", DitherMethod::FloydSteinberg, {{0.6F}, {0.3F}, {0.5F}}, {".", "X", "."}},
    // 1/8 to each of the next two: 0.4 → 0.45 → 0.506 → 0.394 → 0.388.
    {"AtkinsonAlongARow", DitherMethod::Atkinson, {{0.4F, 0.4F, 0.4F, 0.4F, 0.4F}}, {"XX.XX"}},
    // The share two rows down makes the last 0.58 − 0.05 − 0.061 black; without it, it would be white.
    {"AtkinsonTwoRowsDown", DitherMethod::Atkinson, {{0.6F}, {0.56F}, {0.58F}}, {".", ".", "X"}},
    // Half the light gives the checkerboard, a quarter one lit pixel in four; the pattern repeats every 4.
    {"OrderedHalf",
     DitherMethod::Ordered,
     std::vector<std::vector<float>>(4, std::vector<float>(5, 0.5F)),
     {".X.X.", "X.X.X", ".X.X.", "X.X.X"}},
    {"OrderedQuarter",
     DitherMethod::Ordered,
     std::vector<std::vector<float>>(5, std::vector<float>(5, 0.25F)),
     {".X.X.", "XXXXX", ".X.X.", "XXXXX", ".X.X."}},
};

INSTANTIATE_TEST_SUITE_P(Methods, DitherPatternTest, ::testing::ValuesIn(kDitherCases),
                         [](const auto& info) { return std::string(info.param.name); });

const DitherMethod kMethods[] = {DitherMethod::FloydSteinberg, DitherMethod::Atkinson, DitherMethod::Ordered,
                                 DitherMethod::Search};

class DitherRampTest : public ::testing::TestWithParam<DitherMethod> {};

double litFraction(const MemoryPicture& picture) {
    int lit = 0;
    for (const Colour colour : picture.colours()) {
        lit += colour == kWhite ? 1 : 0;
    }
    return static_cast<double>(lit) / static_cast<double>(picture.colours().size());
}

// Along a ramp of greys, each one's share of lit pixels is its linear light: grey 128 lights about 22 %, not
// half. The ordered pattern has steps of 1/16. Atkinson drops a quarter of each error on purpose, so the
// greys outside about 0.3 to 0.7 of the light drift toward black or white.
TEST_P(DitherRampTest, LightsEachGreysShareOfLinearLight) {
    const bool atkinson = GetParam() == DitherMethod::Atkinson;
    const double tolerance = atkinson ? 0.05 : GetParam() == DitherMethod::Ordered ? 0.5 / 16 + 0.001 : 0.025;
    PreparationOptions options;
    options.dither = GetParam();
    for (int code = 0; code <= 255; code += 17) {
        const double light = std::pow((code / 255.0 + 0.055) / 1.055, 2.4);
        if (atkinson && (light < 0.3 || light > 0.7)) {
            continue;
        }
        const double lit = litFraction(PreparePicture(MemoryPicture(64, 64, Grey(code)), options));
        EXPECT_NEAR(lit, light, tolerance) << "grey " << code;
    }
}

TEST_P(DitherRampTest, KeepsBlackAndWhiteAsTheyAre) {
    MemoryPicture picture(12, 10, kWhite);
    for (int i = 0; i < 10; ++i) {
        picture.setPixel(i, i, kBlack);
        picture.setPixel(11 - i, i, kBlack);
        picture.setPixel(i / 2, 9 - i, kBlack);
    }
    PreparationOptions options;
    options.dither = GetParam();
    EXPECT_EQ(Art(PreparePicture(picture, options)), Art(picture));
}

INSTANTIATE_TEST_SUITE_P(Methods, DitherRampTest, ::testing::ValuesIn(kMethods));

// The squared difference of the two blurred at block-pixel resolution: the compressed display has no dark
// lines between rows, so this is the search's own measure.
double blurredDifference(const MemoryPicture& screen, const GreyPlane& light, PictureRectangle part = {}) {
    const std::vector<float> kernelX = GaussianKernel(kEyeDeviationAcross);
    const std::vector<float> kernelY = GaussianKernel(kEyeDeviationDown);
    const GreyPlane shown = Blur(LinearLuminancePlane(screen), kernelX, kernelY);
    const GreyPlane wanted = Blur(light, kernelX, kernelY);
    if (part.width == 0) {
        part = {0, 0, light.width, light.height};
    }
    double sum = 0;
    for (int y = part.top; y < part.top + part.height; ++y) {
        for (int x = part.left; x < part.left + part.width; ++x) {
            sum += std::pow(shown.at(x, y) - wanted.at(x, y), 2);
        }
    }
    return sum;
}

// A soft gradient with a dark disc: the search ends closer to it, as the eye sees it, than the diffusion it
// starts from, and gives the same blocks every time.
GreyPlane gradientWithADisc() {
    GreyPlane light(64, 40);
    for (int y = 0; y < light.height; ++y) {
        for (int x = 0; x < light.width; ++x) {
            const double disc = std::hypot(x - 40, y - 20) < 10 ? 0.6 : 0.0;
            light.at(x, y) = static_cast<float>(std::clamp(0.1 + 0.8 * x / 63.0 - disc, 0.0, 1.0));
        }
    }
    return light;
}

TEST(SearchDitherTest, SeesThePictureBetterThanDiffusionAndRepeatsItself) {
    const GreyPlane light = gradientWithADisc();
    ScreenPlacement placement;
    placement.mode = kCompressedScreenMode;
    const MemoryPicture searched = Dither(light, DitherMethod::Search, placement);
    const double start = blurredDifference(Dither(light, DitherMethod::FloydSteinberg), light);
    EXPECT_LT(blurredDifference(searched, light), 0.8 * start);
    EXPECT_EQ(Art(Dither(light, DitherMethod::Search, placement)), Art(searched));
}

// A picture wider or taller than a tile is searched tile by tile: across the tiles' edge, with a dark disc
// on it, the blocks still come closer to the picture than the diffusion, as close as away from the edge.
TEST(SearchDitherTest, SearchesTileByTileWithoutASeam) {
    for (const bool wide : {true, false}) {
        const int across = kSearchTileSide + 16;
        GreyPlane light(wide ? across : 24, wide ? 24 : across);
        for (int y = 0; y < light.height; ++y) {
            for (int x = 0; x < light.width; ++x) {
                const int along = wide ? x : y;
                const int side = wide ? y : x;
                const double disc = std::hypot(along - kSearchTileSide, side - 12) < 8 ? 0.5 : 0.0;
                light.at(x, y) = static_cast<float>(0.2 + 0.6 * along / across - disc);
            }
        }
        const MemoryPicture searched = Dither(light, DitherMethod::Search);
        const MemoryPicture diffused = Dither(light, DitherMethod::FloydSteinberg);
        const int edge = kSearchTileSide - 12;
        const PictureRectangle seam = wide ? PictureRectangle{edge, 0, 24, 24} : PictureRectangle{0, edge, 24, 24};
        EXPECT_LT(blurredDifference(searched, light, seam), 0.8 * blurredDifference(diffused, light, seam)) << wide;
        EXPECT_LT(blurredDifference(searched, light), 0.8 * blurredDifference(diffused, light)) << wide;
    }
}

// A stop asked before the search has begun leaves the diffusion it starts from: not one row is searched. The
// search itself changes it.
TEST(SearchDitherTest, StopsWhenAsked) {
    const GreyPlane light = gradientWithADisc();
    const std::vector<std::string> diffused = Art(Dither(light, DitherMethod::FloydSteinberg));
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(Art(Dither(light, DitherMethod::Search, {}, stop.get_token())), diffused);
    EXPECT_NE(Art(Dither(light, DitherMethod::Search, {}, std::stop_source().get_token())), diffused);
}

// A picture that starts in the right half of its cells pairs its columns 1 and 2, 3 and 4: a grey column 0
// alone in its cell is still dithered, and the other columns still reach their light.
TEST(SearchDitherTest, WorksOnCellsThatStraddleThePicturesEdge) {
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            ScreenPlacement placement;
            placement.startsInRightHalf = right;
            placement.startsInBottomHalf = bottom;
            const GreyPlane light(33, 21, 0.3F);
            const MemoryPicture searched = Dither(light, DitherMethod::Search, placement);
            EXPECT_NEAR(litFraction(searched), 0.3, 0.03) << right << bottom;
        }
    }
}

}  // namespace
}  // namespace mikropic
