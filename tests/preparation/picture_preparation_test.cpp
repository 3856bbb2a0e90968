#include "preparation/picture_preparation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/error.h"

namespace mikropic {
namespace {

// A grey of the given luminance: the weights add up to 1000, so 0xLLLLLL has luminance L exactly.
Colour grey(int luminance) {
    return static_cast<Colour>(luminance * 0x010101);
}

MemoryPicture pictureOf(const std::vector<std::vector<Colour>>& rows) {
    MemoryPicture picture(rows.empty() ? 0 : static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            picture.setPixel(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
        }
    }
    return picture;
}

MemoryPicture greys(const std::vector<std::vector<int>>& luminances) {
    std::vector<std::vector<Colour>> rows;
    for (const auto& row : luminances) {
        rows.emplace_back();
        for (const int luminance : row) {
            rows.back().push_back(grey(luminance));
        }
    }
    return pictureOf(rows);
}

// A black-and-white picture as text: 'X' black, '.' white, '?' anything else.
std::vector<std::string> art(const MemoryPicture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            const Colour colour = picture.pixel(x, y);
            row += colour == kBlack ? 'X' : colour == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Any picture as rows of hex colours.
std::vector<std::string> colourText(const MemoryPicture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            char text[10];
            std::snprintf(text, sizeof text, "%s%06X", x == 0 ? "" : " ", static_cast<unsigned>(picture.pixel(x, y)));
            row += text;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(LuminanceTest, WeighsTheChannelsAndRoundsHalfUp) {
    const struct {
        Colour colour;
        int luminance;
    } cases[] = {
        {0x000000, 0}, {0xFFFFFF, 255}, {0xFF0000, 76}, {0x00FF00, 150}, {0x0000FF, 29},
        {0x010101, 1}, {0x7F7F7F, 127}, {0x000001, 0},  {0x000005, 1},  // 0.57 rounds up
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Luminance(c.colour), c.luminance) << std::hex << c.colour;
    }
}

struct ThresholdCase {
    int threshold;
    const char* result;
};

class ThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

// Black, 127, 128, white, pure red (76) and pure blue (29).
TEST_P(ThresholdTest, DarkerThanTheThresholdBecomesBlack) {
    const MemoryPicture picture = pictureOf({{0x000000, 0x7F7F7F, 0x808080, 0xFFFFFF, 0xFF0000, 0x0000FF}});
    EXPECT_EQ(art(ApplyThreshold(picture, GetParam().threshold)), std::vector<std::string>{GetParam().result});
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ThresholdTest,
                         ::testing::Values(ThresholdCase{0, "......"}, ThresholdCase{1, "X....."},
                                           ThresholdCase{29, "X....."}, ThresholdCase{30, "X....X"},
                                           ThresholdCase{77, "X...XX"}, ThresholdCase{128, "XX..XX"},
                                           ThresholdCase{129, "XXX.XX"}, ThresholdCase{255, "XXX.XX"}));

TEST(ThresholdTest, RefusesValuesOutsideTheByte) {
    for (const int threshold : {-1, 256}) {
        try {
            ApplyThreshold(MemoryPicture(1, 1), threshold);
            ADD_FAILURE() << "no error for " << threshold;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "The threshold must be 0 to 255");
        }
    }
}

struct DitherCase {
    const char* name;
    DitherMethod method;
    std::vector<std::vector<int>> luminances;
    std::vector<std::string> result;
};

class DitherTest : public ::testing::TestWithParam<DitherCase> {};

TEST_P(DitherTest, GivesTheExactPattern) {
    const MemoryPicture picture = greys(GetParam().luminances);
    EXPECT_EQ(art(Dither(picture, GetParam().method)), GetParam().result);
}

const DitherCase kDitherCases[] = {
    // Only the 7/16 share to the right: 100 → 143 → 51 → 122 → 153.
    {"FloydSteinbergAlongARow", DitherMethod::FloydSteinberg, {{100, 100, 100, 100, 100}}, {"X.XX."}},
    // Only the 5/16 share below: 130, then 120 − 39 = 81, then 120 + 25 = 145.
    {"FloydSteinbergDownAColumn", DitherMethod::FloydSteinberg, {{130}, {120}, {120}}, {".", "X", "."}},
    // Every share, and the rounding toward zero: 178 receives −805/16, which is −50 and makes 128 (white);
    // rounded down it would be −51 and 127 (black).
    {"FloydSteinbergRoundsTowardZero",
     DitherMethod::FloydSteinberg,
     {{140, 178, 60, 200}, {90, 30, 250, 128}},
     {"..X.", "XX.X"}},
    // 1/8 to each of the next two: 100 → 112 → 126 → 129 → 100.
    {"AtkinsonAlongARow", DitherMethod::Atkinson, {{100, 100, 100, 100, 100}}, {"XXX.X"}},
    // The share two rows down makes the last 120 + (−15) + 14 = 119 black; without it, it would be white.
    {"AtkinsonTwoRowsDown", DitherMethod::Atkinson, {{130}, {130}, {120}}, {".", "X", "X"}},
    {"AtkinsonAllShares", DitherMethod::Atkinson, {{140, 178, 60, 200}, {90, 30, 250, 128}}, {"..X.", "XX.X"}},
    // Half grey gives the checkerboard, quarter grey one white pixel in four; the pattern repeats every 4.
    {"OrderedHalf",
     DitherMethod::Ordered,
     {{128, 128, 128, 128, 128}, {128, 128, 128, 128, 128}, {128, 128, 128, 128, 128}, {128, 128, 128, 128, 128}},
     {".X.X.", "X.X.X", ".X.X.", "X.X.X"}},
    {"OrderedQuarter",
     DitherMethod::Ordered,
     {{64, 64, 64, 64, 64}, {64, 64, 64, 64, 64}, {64, 64, 64, 64, 64}, {64, 64, 64, 64, 64}, {64, 64, 64, 64, 64}},
     {".X.X.", "XXXXX", ".X.X.", "XXXXX", ".X.X."}},
    // Each pixel sits on or just below its threshold 16 × m + 8: 8 and 136, 200 and 72, 56 and 184, 248 and 120.
    {"OrderedThresholds",
     DitherMethod::Ordered,
     {{7, 136}, {200, 71}, {55, 184}, {248, 119}},
     {"X.", ".X", "X.", ".X"}},
};

INSTANTIATE_TEST_SUITE_P(Methods, DitherTest, ::testing::ValuesIn(kDitherCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DitherTest, KeepsBlackAndWhiteAsTheyAre) {
    const MemoryPicture picture = pictureOf({{kBlack, kWhite, kWhite}, {kWhite, kBlack, kBlack}});
    for (const DitherMethod method : {DitherMethod::FloydSteinberg, DitherMethod::Atkinson, DitherMethod::Ordered}) {
        EXPECT_EQ(art(Dither(picture, method)), art(picture));
    }
}

TEST(InvertTest, SwapsBlackAndWhiteAndComplementsColours) {
    EXPECT_EQ(colourText(Invert(pictureOf({{kBlack, kWhite, 0x123456}}))),
              std::vector<std::string>{"FFFFFF 000000 EDCBA9"});
}

struct FitCase {
    PictureSize picture;
    PictureSize bounds;
    bool upscale;
    PictureSize result;
};

class FitInsideTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInsideTest, KeepsTheAspectAndRoundsHalfUp) {
    const FitCase& c = GetParam();
    const PictureSize size = FitInside(c.picture, c.bounds, c.upscale);
    EXPECT_EQ(size.width, c.result.width);
    EXPECT_EQ(size.height, c.result.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitInsideTest,
                         ::testing::Values(FitCase{{200, 100}, {100, 100}, false, {100, 50}},
                                           FitCase{{100, 200}, {100, 100}, false, {50, 100}},
                                           FitCase{{5, 3}, {4, 4}, false, {4, 2}},        // 2.4 rounds down
                                           FitCase{{4, 3}, {2, 2}, false, {2, 2}},        // 1.5 rounds up
                                           FitCase{{1000, 1}, {10, 10}, false, {10, 1}},  // never below 1
                                           FitCase{{10, 5}, {100, 100}, false, {10, 5}},
                                           FitCase{{10, 5}, {100, 100}, true, {100, 50}},
                                           FitCase{{0, 5}, {100, 100}, false, {0, 0}}));

struct ScreenFitCase {
    PictureSize picture;
    bool compressLines;
    bool upscale;
    PictureSize result;
};

class StandardScreenFitSizeTest : public ::testing::TestWithParam<ScreenFitCase> {};

// The area is 384 dots by 250 lines (200 with compressed lines); a block pixel is 3 dots by 5 (or 4) lines.
TEST_P(StandardScreenFitSizeTest, KeepsTheAspectOnTheScreen) {
    const ScreenFitCase& c = GetParam();
    const PictureSize size = StandardScreenFitSize(c.picture, c.compressLines, c.upscale);
    EXPECT_EQ(size.width, c.result.width);
    EXPECT_EQ(size.height, c.result.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, StandardScreenFitSizeTest,
    ::testing::Values(ScreenFitCase{{128, 50}, false, false, {128, 30}},  // 384 × 150 dots
                      ScreenFitCase{{128, 50}, true, false, {128, 38}},   // 37.5 lines of 4 round up
                      ScreenFitCase{{100, 100}, false, false, {83, 50}},  // 250 × 250 dots
                      ScreenFitCase{{100, 100}, true, false, {67, 50}},   // 200 × 200 dots
                      ScreenFitCase{{4000, 3000}, false, false, {111, 50}},
                      ScreenFitCase{{40, 20}, false, false, {40, 12}},   // no side grows: 3 dots per pixel
                      ScreenFitCase{{40, 20}, false, true, {128, 38}},   // 384 × 192 dots
                      ScreenFitCase{{10, 1000}, false, false, {1, 50}},  // 0.83 of a block pixel still shows
                      ScreenFitCase{{0, 0}, false, false, {0, 0}}));

TEST(ResizeTest, AveragesTheCoveredAreaExactly) {
    const struct {
        const char* name;
        MemoryPicture picture;
        PictureSize size;
        std::vector<std::string> result;
    } cases[] = {
        // Two by two into one: black and white give 127.5, rounded up.
        {"Halving",
         pictureOf({{0x000000, 0xFFFFFF, 0x102030, 0x102030}, {0xFFFFFF, 0x000000, 0x204060, 0x000000}}),
         {2, 1},
         {"808080 102030"}},
        // Three into two: each new pixel takes one whole source pixel and half of the middle one.
        {"ThreeIntoTwo", pictureOf({{0x000000, 0xFFFFFF, 0x5A5A5A}}), {2, 1}, {"555555 919191"}},
        // Two into three: the middle pixel straddles both.
        {"TwoIntoThree", pictureOf({{0x000000, 0xFFFFFF}}), {3, 1}, {"000000 808080 FFFFFF"}},
        {"SameSize", pictureOf({{0x123456, 0x654321}}), {2, 1}, {"123456 654321"}},
        {"Column", pictureOf({{0x000000}, {0x0000FF}, {0x00FF00}, {0xFF0000}}), {1, 2}, {"000080", "808000"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourText(Resize(c.picture, c.size)), c.result) << c.name;
    }
    EXPECT_EQ(Resize(MemoryPicture(), {4, 4}).width(), 0);
}

TEST(CentreOnCanvasTest, PlacesThePictureInTheMiddleOfTheBorder) {
    const MemoryPicture picture = pictureOf({{kBlack, kBlack}});
    EXPECT_EQ(art(CentreOnCanvas(picture, {5, 3}, kWhite)), (std::vector<std::string>{".....", ".XX..", "....."}));
    EXPECT_EQ(art(CentreOnCanvas(pictureOf({{kWhite}}), {2, 2}, kBlack)), (std::vector<std::string>{".X", "XX"}));
    EXPECT_EQ(colourText(CentreOnCanvas(pictureOf({{1, 2, 3, 4}}), {2, 1}, kWhite)),
              std::vector<std::string>{"000002 000003"});
}

}  // namespace
}  // namespace mikropic

namespace mikropic {
namespace {

TEST(CompositeOverTest, MixesEachChannelByTheOpacityAndRoundsHalfUp) {
    const struct {
        std::uint32_t argb;
        Colour background;
        Colour shown;
    } cases[] = {
        {0xFF123456, kWhite, 0x123456},  // opaque: the pixel's own colour
        {0x00123456, kWhite, kWhite},    // transparent: the background, whatever colour is hidden
        {0x00000000, 0x336699, 0x336699}, {0x80000000, kWhite, 0x7F7F7F},  // 127 × 255 / 255 = 127
        {0x80FFFFFF, kBlack, 0x808080},                                    // 128 × 255 / 255 = 128
        {0x01FF0000, kBlack, 0x010000},                                    // 255 / 255 = 1
        {0x7F0000FF, 0x0000FE, 0x0000FE},  // (127 × 255 + 128 × 254) / 255 = 254.498, rounded to 254
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown, CompositeOver(c.argb, c.background)) << std::hex << c.argb << " over " << c.background;
    }
}

TEST(IsBlackAndWhiteTest, SeesAnyColourButPureBlackAndWhite) {
    const struct {
        std::vector<std::vector<Colour>> rows;
        bool blackAndWhite;
    } cases[] = {
        {{{kBlack, kWhite}, {kWhite, kWhite}}, true},
        {{{kBlack, kBlack}}, true},
        {{{kBlack, kWhite}, {kWhite, 0x000001}}, false},  // the very last pixel
        {{{0xFEFEFE}}, false},
    };
    for (const auto& c : cases) {
        const MemoryPicture picture = pictureOf(c.rows);
        EXPECT_EQ(c.blackAndWhite, IsBlackAndWhite(picture, picture.width(), picture.height()));
    }
}

TEST(PreparePictureTest, NothingAskedLeavesThePictureAlone) {
    const MemoryPicture picture = pictureOf({{0x123456, 0x000000}});
    EXPECT_FALSE(RequestsPreparation({}));
    EXPECT_EQ(colourText(PreparePicture(picture, {})), colourText(picture));
}

// The threshold sees the averaged pixel: black and white side by side become one grey of 128.
TEST(PreparePictureTest, ResizesBeforeTheThreshold) {
    const MemoryPicture picture = pictureOf({{kBlack, kWhite}});
    PreparationOptions options;
    options.resize = ResizeMode::FitInside;
    options.bounds = {1, 1};
    options.threshold = 129;
    EXPECT_EQ(art(PreparePicture(picture, options)), std::vector<std::string>{"X"});
    options.threshold = 128;
    EXPECT_EQ(art(PreparePicture(picture, options)), std::vector<std::string>{"."});
}

// A 2 × 2 black picture becomes 2 × 1 block pixels (1.2 rows of 5 lines round down) in the middle of the
// 128 × 50 area; inverting turns the picture white but leaves the black border black.
TEST(PreparePictureTest, FitsToTheStandardScreenAndInvertsOnlyThePicture) {
    PreparationOptions options;
    options.resize = ResizeMode::StandardScreen;
    options.border = kBlack;
    options.invert = true;
    const MemoryPicture prepared = PreparePicture(MemoryPicture(2, 2, kBlack), options);
    ASSERT_EQ(prepared.width(), 128);
    ASSERT_EQ(prepared.height(), 50);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 128; ++x) {
            const bool picture = y == 24 && (x == 63 || x == 64);
            ASSERT_EQ(prepared.pixel(x, y), picture ? kWhite : kBlack) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(PreparePictureTest, RefusesToGrowBeyondTheLargestPicture) {
    PreparationOptions options;
    options.resize = ResizeMode::FitInside;
    options.bounds = {20000, 20000};
    options.upscale = true;
    try {
        PreparePicture(MemoryPicture(1, 1), options);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "The resized picture would be 20000 x 20000 pixels, more than 67108864");
    }
}

}  // namespace
}  // namespace mikropic
