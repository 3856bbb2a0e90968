#include "preparation/picture_preparation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/error.h"
#include "support/picture_text.h"

namespace mikropic {
namespace {

using test_support::Art;
using test_support::ColourText;
using test_support::PictureOf;

TEST(InvertTest, SwapsBlackAndWhiteAndComplementsColours) {
    EXPECT_EQ(ColourText(Invert(PictureOf({{kBlack, kWhite, 0x123456}}))),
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
    PictureSize result;
};

class StandardScreenFitSizeTest : public ::testing::TestWithParam<ScreenFitCase> {};

// The area is 384 dots by 250 lines (200 with compressed lines); a block pixel is 3 dots by 5 (or 4) lines.
TEST_P(StandardScreenFitSizeTest, KeepsTheAspectOnTheScreen) {
    const ScreenFitCase& c = GetParam();
    const PictureSize size =
        StandardScreenFitSize(c.picture, Machine(MachineId::Mikrosha).pictureArea(), c.compressLines);
    EXPECT_EQ(size.width, c.result.width);
    EXPECT_EQ(size.height, c.result.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StandardScreenFitSizeTest,
                         ::testing::Values(ScreenFitCase{{128, 50}, false, {128, 30}},  // 384 × 150 dots
                                           ScreenFitCase{{128, 50}, true, {128, 38}},   // 37.5 lines of 4 round up
                                           ScreenFitCase{{100, 100}, false, {83, 50}},  // 250 × 250 dots
                                           ScreenFitCase{{100, 100}, true, {67, 50}},   // 200 × 200 dots
                                           ScreenFitCase{{4000, 3000}, false, {111, 50}},
                                           ScreenFitCase{{40, 20}, false, {128, 38}},  // grows to 384 × 192 dots
                                           ScreenFitCase{{2, 2}, false, {83, 50}},     // however small
                                           ScreenFitCase{
                                               {10, 1000}, false, {1, 50}},  // 0.83 of a block pixel still shows
                                           ScreenFitCase{{0, 0}, false, {0, 0}}));

struct FillCase {
    const char* name;
    PictureSize picture;
    bool compressLines;
    PictureRectangle kept;
};

class StandardScreenFillTest : public ::testing::TestWithParam<FillCase> {};

// The area is 384 dots by 250 lines (200 with compressed lines): the kept part has that aspect.
TEST_P(StandardScreenFillTest, KeepsTheMiddleWithTheAreasAspect) {
    const FillCase& c = GetParam();
    EXPECT_EQ(StandardScreenFillRectangle(c.picture, Machine(MachineId::Mikrosha).pictureArea(), c.compressLines),
              c.kept);
}

const FillCase kFillCases[] = {
    // 1000 × 384 / 250 = 1536: 232 cut on each side.
    {"WideNormal", {2000, 1000}, false, {232, 0, 1536, 1000}},
    // 1000 × 384 / 200 = 1920: 40 each side.
    {"WideCompressed", {2000, 1000}, true, {40, 0, 1920, 1000}},
    // 1000 × 250 / 384 = 651.04: 674.48 spare, the odd pixel below.
    {"TallNormal", {1000, 2000}, false, {0, 674, 1000, 651}},
    // 1000 × 200 / 384 = 520.83 rounds up to 521.
    {"TallCompressed", {1000, 2000}, true, {0, 739, 1000, 521}},
    // Exactly the area's aspect: nothing cut.
    {"Exact", {384, 250}, false, {0, 0, 384, 250}},
    // A single column keeps at least one row.
    {"Sliver", {1, 5000}, false, {0, 2499, 1, 1}},
    {"Empty", {0, 10}, false, {0, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Pictures, StandardScreenFillTest, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResizeTest, AveragesTheCoveredAreaExactly) {
    const struct {
        const char* name;
        MemoryPicture picture;
        PictureSize size;
        std::vector<std::string> result;
    } cases[] = {
        // Two by two into one: black and white average to half the light, sRGB code 188 (0xBC), not 128.
        {"Halving",
         PictureOf({{0x000000, 0xFFFFFF, 0x102030, 0x102030}, {0xFFFFFF, 0x000000, 0x204060, 0x000000}}),
         {2, 1},
         {"BCBCBC 12273B"}},
        // Three into two: each new pixel takes one whole source pixel and half of the middle one.
        {"ThreeIntoTwo", PictureOf({{0x000000, 0xFFFFFF, 0x5A5A5A}}), {2, 1}, {"9C9C9C AAAAAA"}},
        // Two into three: the middle pixel straddles both.
        {"TwoIntoThree", PictureOf({{0x000000, 0xFFFFFF}}), {3, 1}, {"000000 BCBCBC FFFFFF"}},
        {"SameSize", PictureOf({{0x123456, 0x654321}}), {2, 1}, {"123456 654321"}},
        {"Column", PictureOf({{0x000000}, {0x0000FF}, {0x00FF00}, {0xFF0000}}), {1, 2}, {"0000BC", "BCBC00"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourText(Resize(c.picture, c.size)), c.result) << c.name;
    }
    EXPECT_EQ(Resize(MemoryPicture(), {4, 4}).width(), 0);
}

// A region is averaged as if it were the whole picture: the crop of a fill.
TEST(ResizeTest, AveragesOnlyTheRegion) {
    const MemoryPicture picture = PictureOf({{0x000000, 0x404040, 0xFFFFFF, 0x000000}});
    EXPECT_EQ(ColourText(ResizeRegion(picture, {1, 0, 2, 1}, {2, 1})), std::vector<std::string>{"404040 FFFFFF"});
    EXPECT_EQ(ColourText(ResizeRegion(picture, {2, 0, 2, 1}, {1, 1})), std::vector<std::string>{"BCBCBC"});
    // A region reaching past any edge has no pixels to average there.
    for (const PictureRectangle outside : {PictureRectangle{3, 0, 2, 1}, PictureRectangle{-1, 0, 2, 1},
                                           PictureRectangle{0, 0, 4, 2}, PictureRectangle{0, -1, 4, 1}}) {
        EXPECT_EQ(ResizeRegion(picture, outside, {1, 1}).width(), 0);
    }
}

// The cover is averaged over the same areas as the light, but plainly: half covered is half, where light would be
// averaged in linear light. A step outside the plane covers nothing.
TEST(ResizedCoverTest, AveragesTheAlphaOverEachArea) {
    const AlphaPlane alpha{3, 2, {255, 0, 255, 255, 0, 0}};
    const GreyPlane halves = ResizedCover(alpha, {{0, 0, 2, 2}, {1, 1}, true});
    ASSERT_EQ(halves.values.size(), 1u);
    EXPECT_FLOAT_EQ(halves.values[0], 0.5F);
    const GreyPlane same = ResizedCover(alpha, {{0, 0, 3, 2}, {3, 2}, false});
    EXPECT_EQ(same.values, (std::vector<float>{1, 0, 1, 1, 0, 0}));
    // Three columns into two: each new pixel takes a whole column and half of the middle one.
    const GreyPlane columns = ResizedCover(alpha, {{0, 0, 3, 1}, {2, 1}, true});
    EXPECT_NEAR(columns.values[0], 2.0 / 3, 1e-6);
    EXPECT_NEAR(columns.values[1], 2.0 / 3, 1e-6);
    EXPECT_TRUE(ResizedCover(alpha, {{1, 0, 3, 2}, {1, 1}, true}).values.empty());
}

TEST(CentreOnCanvasTest, PlacesThePictureInTheMiddleOfTheBorder) {
    const MemoryPicture picture = PictureOf({{kBlack, kBlack}});
    EXPECT_EQ(Art(CentreOnCanvas(picture, {5, 3}, kWhite)), (std::vector<std::string>{".....", ".XX..", "....."}));
    EXPECT_EQ(Art(CentreOnCanvas(PictureOf({{kWhite}}), {2, 2}, kBlack)), (std::vector<std::string>{".X", "XX"}));
    EXPECT_EQ(ColourText(CentreOnCanvas(PictureOf({{1, 2, 3, 4}}), {2, 1}, kWhite)),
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
        const MemoryPicture picture = PictureOf(c.rows);
        EXPECT_EQ(c.blackAndWhite, IsBlackAndWhite(picture, picture.width(), picture.height()));
    }
}

TEST(PreparePictureTest, NothingAskedLeavesThePictureAlone) {
    const MemoryPicture picture = PictureOf({{0x123456, 0x000000}});
    EXPECT_FALSE(RequestsPreparation({}));
    EXPECT_EQ(ColourText(PreparePicture(picture, {})), ColourText(picture));
}

// The threshold sees the averaged pixel: black and white side by side become half the light, code 188.
TEST(PreparePictureTest, ResizesBeforeTheThreshold) {
    const MemoryPicture picture = PictureOf({{kBlack, kWhite}});
    PreparationOptions options;
    options.resize = ResizeMode::FitInside;
    options.bounds = {1, 1};
    options.threshold = 189;
    EXPECT_EQ(Art(PreparePicture(picture, options)), std::vector<std::string>{"X"});
    options.threshold = 188;
    EXPECT_EQ(Art(PreparePicture(picture, options)), std::vector<std::string>{"."});
}

// A 2 × 2 black picture grows to 83 × 50 block pixels (250 dots square) in the middle of the 128 × 50 area;
// inverting turns the picture white but leaves the black border black.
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
            const bool picture = x >= 22 && x < 22 + 83;
            ASSERT_EQ(prepared.pixel(x, y), picture ? kWhite : kBlack) << "(" << x << ", " << y << ")";
        }
    }
}

// With the font's glyphs the search dither is the glyph search's to do: the picture stays grey. Every other
// dither still makes it black and white, and the search does for the block characters.
TEST(PreparePictureTest, LeavesTheGlyphSearchAGreyPicture) {
    const struct {
        bool fontGlyphs;
        DitherMethod dither;
        std::vector<std::string> art;  // the 4 greys 0x40, 0x80, 0xC0, 0xFF, each 2 pixels wide
    } cases[] = {
        {true, DitherMethod::Search, {"404040 404040 808080 808080 C0C0C0 C0C0C0 FFFFFF FFFFFF"}},
        {true, DitherMethod::FloydSteinberg, {}},
        {false, DitherMethod::Search, {}},
    };
    const MemoryPicture picture =
        PictureOf({{0x404040, 0x404040, 0x808080, 0x808080, 0xC0C0C0, 0xC0C0C0, kWhite, kWhite}});
    for (const auto& test : cases) {
        PreparationOptions options;
        options.fontGlyphs = test.fontGlyphs;
        options.dither = test.dither;
        EXPECT_EQ(SearchesGlyphs(options), !test.art.empty());
        const MemoryPicture prepared = PreparePicture(picture, options);
        if (test.art.empty()) {
            EXPECT_TRUE(IsBlackAndWhite(prepared, prepared.width(), prepared.height())) << ColourText(prepared).front();
        } else {
            EXPECT_EQ(ColourText(prepared), test.art);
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

// The search dither takes up to kLargestSearchPixels after the resize: a free-size photograph is refused before
// any step (the window's and the page's PrepareResized as well), a resize to the standard screen never is.
TEST(PreparePictureTest, RefusesTheSearchDitherOnlyForALargePicture) {
    const struct {
        PictureSize picture;
        ResizeMode resize;
        std::optional<DitherMethod> dither;
        const char* text;  // nullptr: allowed
    } cases[] = {
        {{1024, 1024}, ResizeMode::None, DitherMethod::Search, nullptr},
        {{1025, 1024},
         ResizeMode::None,
         DitherMethod::Search,
         "The search dither takes pictures of at most 1048576 pixels, and this one is 1025 x 1024; resize it first"},
        {{6000, 4000},
         ResizeMode::None,
         DitherMethod::Search,
         "The search dither takes pictures of at most 1048576 pixels, and this one is 6000 x 4000; resize it first"},
        {{6000, 4000}, ResizeMode::StandardScreen, DitherMethod::Search, nullptr},
        {{6000, 4000}, ResizeMode::StandardScreenFill, DitherMethod::Search, nullptr},
        {{6000, 4000}, ResizeMode::None, DitherMethod::Atkinson, nullptr},
        {{6000, 4000}, ResizeMode::None, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        PreparationOptions options;
        options.resize = c.resize;
        options.dither = c.dither;
        const PictureSize prepared = PreparedSize(c.picture, options);
        try {
            RequireSearchable(prepared, options);
            EXPECT_EQ(c.text, nullptr) << "accepted " << c.picture.width << " x " << c.picture.height;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
    // Refused before the search starts, which would take a minute on this picture.
    PreparationOptions search;
    search.dither = DitherMethod::Search;
    const MemoryPicture large(2048, 1024, 0x808080);
    EXPECT_THROW(PrepareResized(large, search), Error);
    EXPECT_THROW(PreparePicture(large, search), Error);
}

}  // namespace
}  // namespace mikropic

namespace mikropic {
namespace {

TEST(SetUpPreparationTest, TakesTheDisplayAndBorderFromTheSaveOptions) {
    SaveOptions save;
    save.StandardScreen = save.Autostart = save.CompressLines = true;
    save.Border = BorderChoice::White;
    const PreparationOptions options = SetUpPreparation({}, save);
    EXPECT_TRUE(options.compressedLines);
    EXPECT_EQ(options.border, kWhite);
    // The compressed display only comes with an autostart file of the standard screen.
    save.Autostart = false;
    EXPECT_FALSE(SetUpPreparation({}, save).compressedLines);
}

TEST(SetUpPreparationTest, RefusesValuesOutOfBounds) {
    const struct {
        void (*change)(PreparationOptions&);
        const char* text;
    } cases[] = {
        {[](PreparationOptions& o) { o.brightness = 101; }, "The brightness must be -100 to 100"},
        {[](PreparationOptions& o) { o.contrast = -101; }, "The contrast must be -100 to 100"},
        {[](PreparationOptions& o) { o.gamma = 0.19; }, "The gamma must be 0.2 to 5"},
        {[](PreparationOptions& o) { o.gamma = 5.01; }, "The gamma must be 0.2 to 5"},
        {[](PreparationOptions& o) { o.sharpen = -0.5; }, "The sharpening must be 0 to 5"},
        {[](PreparationOptions& o) { o.threshold = 256; }, "The threshold must be 0 to 255"},
        {[](PreparationOptions& o) {
             o.resize = ResizeMode::FitInside;
             o.bounds = {0, 5};
         },
         "The width of the resize must be 1 to 65535"},
        {[](PreparationOptions& o) {
             o.threshold = 9;
             o.dither = DitherMethod::Ordered;
         },
         "The threshold and the dither cannot be used together"},
    };
    for (const auto& c : cases) {
        PreparationOptions options;
        c.change(options);
        try {
            SetUpPreparation(options, {});
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
    PreparationOptions extremes;
    extremes.brightness = -100;
    extremes.contrast = 100;
    extremes.gamma = 0.2;
    extremes.sharpen = 5;
    extremes.threshold = 255;
    EXPECT_NO_THROW(SetUpPreparation(extremes, {}));
}

// Tone without a threshold or dither leaves greys for the conversion: levels stretch 64..191 to 0..255 first,
// then the brightness moves each grey halfway to white.
TEST(PreparePictureTest, AppliesTheToneInOrder) {
    std::vector<Colour> row;
    for (int i = 0; i < 200; ++i) {
        row.push_back(test_support::Grey(i < 100 ? 64 : 191));
    }
    PreparationOptions options;
    options.autoLevels = true;
    EXPECT_EQ(ColourText(PreparePicture(PictureOf({{row.front(), row.back()}}), options)),
              std::vector<std::string>{"000000 FFFFFF"});
    options.brightness = 50;
    const MemoryPicture prepared = PreparePicture(PictureOf({row}), options);
    EXPECT_EQ(prepared.pixel(0, 0), test_support::Grey(128));
    EXPECT_EQ(prepared.pixel(199, 0), kWhite);
}

// Fill covers the whole area: a wide picture keeps its middle, and its sides are cut.
TEST(PreparePictureTest, FillCoversTheWholeArea) {
    MemoryPicture picture(2000, 1000, kWhite);
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 232; ++x) {
            picture.setPixel(x, y, kBlack);
            picture.setPixel(1999 - x, y, kBlack);
        }
    }
    PreparationOptions options;
    options.resize = ResizeMode::StandardScreenFill;
    options.threshold = 128;
    const MemoryPicture prepared = PreparePicture(picture, options);
    EXPECT_EQ(Art(prepared), Art(MemoryPicture(128, 50, kWhite)));
}

}  // namespace
}  // namespace mikropic

namespace mikropic {
namespace {

TEST(ReadingReductionTest, KeepsTwoSourcePixelsForEveryPreparedOne) {
    const auto options = [](ResizeMode resize, PictureSize bounds = {}) {
        PreparationOptions result;
        result.resize = resize;
        result.bounds = bounds;
        return result;
    };
    const struct {
        PictureSize picture;
        PreparationOptions options;
        int reduction;
    } cases[] = {
        // Fit to 111 × 50: 6000 / 8 = 750 ≥ 222 and 4000 / 8 = 500 ≥ 100.
        {{6000, 4000}, options(ResizeMode::StandardScreen), 8},
        // Fit to 83 × 50: 1000 / 4 = 250 ≥ 166, but 1000 / 8 = 125 is not.
        {{1000, 1000}, options(ResizeMode::StandardScreen), 4},
        {{400, 400}, options(ResizeMode::StandardScreen), 2},
        {{300, 300}, options(ResizeMode::StandardScreen), 1},
        // Fill keeps 1536 × 1000 of 2000 × 1000 for 128 × 50: 1536 / 4 = 384 ≥ 256, 1536 / 8 = 192 is not.
        {{2000, 1000}, options(ResizeMode::StandardScreenFill), 4},
        {{8000, 8000}, options(ResizeMode::FitInside, {1000, 1000}), 4},
        {{8000, 8000}, options(ResizeMode::FitInside, {100, 1000}), 8},
        {{8000, 8000}, options(ResizeMode::None), 1},
        // The 16400 × 100 strip fits as 128 × 1 block pixels: 100 / 8 = 12 ≥ 2.
        {{16400, 100}, options(ResizeMode::StandardScreen), 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadingReduction(c.picture, c.options), c.reduction)
            << c.picture.width << " x " << c.picture.height << ", resize " << static_cast<int>(c.options.resize);
    }
    // A crop counts the picture's own pixels, which a reduced reading would not have.
    PreparationOptions cropped = options(ResizeMode::StandardScreen);
    cropped.crop = PictureRectangle{100, 100, 4000, 3000};
    EXPECT_EQ(ReadingReduction({6000, 4000}, cropped), 1);
}

}  // namespace
}  // namespace mikropic
