#include "preparation/auto_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "support/picture_text.h"

namespace mikropic {
namespace {

using test_support::Grey;

// A dark grey ring on a light grey ground, its edges softened as a scanner or JPEG leaves them: two clear
// tones.
MemoryPicture drawnRing() {
    MemoryPicture picture(300, 200, Grey(200));
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            const double distance = std::abs(std::hypot(x - 150, y - 100) - 60);
            const double ink = std::clamp(12 - distance, 0.0, 1.0);
            picture.setPixel(x, y, Grey(static_cast<int>(std::lround(200 - ink * 160))));
        }
    }
    return picture;
}

// Light from top left to bottom right with a soft dark cloud: tones spread everywhere, as in a photograph.
MemoryPicture softGradient() {
    MemoryPicture picture(300, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            const double cloud = 90 * std::exp(-(std::pow(x - 200, 2) + std::pow(y - 80, 2)) / 2000.0);
            const double code = std::clamp(20 + 0.45 * x + 0.4 * y - cloud + 90, 0.0, 255.0);
            picture.setPixel(x, y, Grey(static_cast<int>(std::lround(code))));
        }
    }
    return picture;
}

// Lines of small dark letters on paper lit unevenly, from grey at the bottom left to white at the top right:
// no single threshold splits ink from paper, as in a photograph of a page.
bool isInk(int x, int y) {
    const int line = y % 24;
    const bool letter = line >= 6 && line < 16 && x % 9 < 5 && (x / 9 + y / 24) % 7 != 0;
    return letter && (line < 8 || line > 13 || x % 9 < 2);
}

MemoryPicture photographedPage() {
    MemoryPicture picture(384, 192);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 384; ++x) {
            const double paper = 120 + 110 * (x / 383.0 + (191 - y) / 191.0) / 2;
            picture.setPixel(x, y, Grey(static_cast<int>(std::lround(isInk(x, y) ? paper * 0.3 : paper))));
        }
    }
    return picture;
}

// What each kind of picture gets: its description's start, whether its light is evened out, and whether a
// threshold (or else a dither) makes it black and white.
struct KindCase {
    const char* name;
    MemoryPicture (*picture)();
    std::string kind;
    bool evenLight;
    bool threshold;
};

class AutoKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(AutoKindTest, ChoosesTheTreatmentOfItsKind) {
    const KindCase& c = GetParam();
    const AutoChoice choice = AutoPreparation(c.picture());
    EXPECT_EQ(choice.description.substr(0, choice.description.find(", ")), c.kind) << choice.description;
    EXPECT_EQ(choice.options.evenLight, c.evenLight);
    EXPECT_EQ(choice.options.threshold.has_value(), c.threshold);
    EXPECT_EQ(choice.options.dither.has_value(), !c.threshold);
    EXPECT_EQ(choice.options.resize, ResizeMode::StandardScreen);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AutoKindTest,
                         ::testing::Values(KindCase{"ring", drawnRing, "two-tone", false, true},
                                           KindCase{"page", photographedPage, "text on paper", true, true},
                                           KindCase{"gradient", softGradient, "photo", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The page's threshold, taken after the light is evened out, leaves its paper white from the grey corner to
// the white one and its letters dark (the options applied to the page at its own size).
TEST(AutoPreparationTest, ThresholdsTextOnUnevenPaperCleanly) {
    const MemoryPicture page = photographedPage();
    const AutoChoice choice = AutoPreparation(page);
    ASSERT_TRUE(choice.options.threshold.has_value());
    EXPECT_EQ(choice.description,
              "text on paper, even light, levels auto, threshold " + std::to_string(*choice.options.threshold));
    PreparationOptions atItsSize = choice.options;
    atItsSize.resize = ResizeMode::None;
    const MemoryPicture prepared = PreparePicture(page, atItsSize);
    int wrong = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            wrong += prepared.pixel(x, y) != (isInk(x, y) ? kBlack : kWhite) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(AutoPreparationTest, LeavesPureBlackAndWhiteAsItIs) {
    MemoryPicture picture(40, 30, kWhite);
    picture.setPixel(3, 4, kBlack);
    PreparationOptions asked;
    asked.invert = true;
    const AutoChoice choice = AutoPreparation(picture, asked);
    EXPECT_EQ(choice.description, "black and white, left as it is");
    EXPECT_EQ(choice.options.resize, ResizeMode::None);
    EXPECT_FALSE(choice.options.autoLevels);
    EXPECT_FALSE(choice.options.threshold || choice.options.dither);
    EXPECT_TRUE(choice.options.invert);
}

// After auto levels the two tones are black and white; the valley between them lies near the middle.
TEST(AutoPreparationTest, ThresholdsATwoTonePictureAtTheValley) {
    const AutoChoice choice = AutoPreparation(drawnRing());
    ASSERT_TRUE(choice.options.threshold.has_value());
    EXPECT_GT(*choice.options.threshold, 64);
    EXPECT_LT(*choice.options.threshold, 192);
    EXPECT_EQ(choice.description, "two-tone, levels auto, threshold " + std::to_string(*choice.options.threshold));
    EXPECT_EQ(choice.options.resize, ResizeMode::StandardScreen);
    EXPECT_TRUE(choice.options.autoLevels);
    EXPECT_FALSE(choice.options.dither);
}

// Bark beside a light sky, as in a photograph of a bird on a tree: fine dark grooves, lighter lower down, on the
// left; the sky's smooth light on the right.
MemoryPicture barkBesideSky() {
    MemoryPicture picture(600, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 600; ++x) {
            const double bark = 70 + 0.2 * y + 60 * std::sin(2 * std::numbers::pi * x / 6 + 2 * std::sin(y / 17.0));
            const double sky = 180 + 70 * (x - 240) / 359.0;
            picture.setPixel(x, y, Grey(static_cast<int>(std::lround(std::clamp(x < 240 ? bark : sky, 0.0, 255.0)))));
        }
    }
    return picture;
}

// The kind does not hang on the cells: resized to the glyphs' dots, the bark's grooves would pass for ink on
// paper and the photograph would be thresholded.
TEST(AutoPreparationTest, JudgesAPhotographAlikeForBlocksAndGlyphs) {
    for (const bool glyphs : {false, true}) {
        PreparationOptions asked;
        asked.fontGlyphs = glyphs;
        const AutoChoice choice = AutoPreparation(barkBesideSky(), asked);
        EXPECT_EQ(choice.description.substr(0, choice.description.find(", ")), "photo")
            << choice.description << (glyphs ? " with glyphs" : " with blocks");
        EXPECT_FALSE(choice.options.evenLight) << glyphs;
        EXPECT_EQ(choice.options.fontGlyphs, glyphs);
    }
}

// A photograph gets the same preparation for the block characters and for the font's glyphs: the glyph search
// would make a field of letters of it, while its dithered dots keep its shapes in the matched glyphs.
TEST(AutoPreparationTest, LightensSharpensAndDithersAPhotographForBlocksAndGlyphs) {
    for (const bool glyphs : {false, true}) {
        PreparationOptions asked;
        asked.fontGlyphs = glyphs;
        const AutoChoice choice = AutoPreparation(softGradient(), asked);
        EXPECT_EQ(choice.description, "photo, levels auto, gamma 1.6, sharpen 2, dither atkinson") << glyphs;
        EXPECT_EQ(choice.options.dither, DitherMethod::Atkinson) << glyphs;
        EXPECT_EQ(choice.options.gamma, kAutoPhotoGamma) << glyphs;
        EXPECT_EQ(choice.options.sharpen, kAutoPhotoSharpen) << glyphs;
        EXPECT_EQ(choice.options.resize, ResizeMode::StandardScreen) << glyphs;
        EXPECT_TRUE(choice.options.autoLevels) << glyphs;
        EXPECT_EQ(choice.options.fontGlyphs, glyphs);
    }
}

// The photograph's middle tone (half-way after the stretch) lights well over the fifth of the dots that a
// middle grey dithered in linear light would: the screen's dark row lines take light away, and middle tones
// left that sparse are lost in black.
TEST(AutoPreparationTest, LightsAPhotographsMiddleTonesForTheScreen) {
    const MemoryPicture photo = softGradient();
    PreparationOptions atItsSize = AutoPreparation(photo).options;
    atItsSize.resize = ResizeMode::None;
    const MemoryPicture prepared = PreparePicture(photo, atItsSize);
    PreparationOptions stretchedOnly;
    stretchedOnly.autoLevels = true;
    const GreyPlane stretched = TonedLuminance(photo, stretchedOnly);
    int middle = 0;
    int lit = 0;
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            if (std::abs(stretched.at(x, y) - 0.5F) < 0.05F) {
                ++middle;
                lit += prepared.pixel(x, y) == kWhite ? 1 : 0;
            }
        }
    }
    ASSERT_GT(middle, 1000);
    const double litShare = static_cast<double>(lit) / middle;
    EXPECT_GT(litShare, 0.32);
    EXPECT_LT(litShare, 0.45);
}

// A dim, flat photograph is spread over the screen's whole range, so that its light parts are lit almost
// fully and its dark parts stay dark, rather than a sparse field of dots everywhere.
TEST(AutoPreparationTest, SpreadsADimPhotographOverTheWholeRange) {
    MemoryPicture dim(300, 200);
    const MemoryPicture soft = softGradient();
    for (int y = 0; y < dim.height(); ++y) {
        for (int x = 0; x < dim.width(); ++x) {
            dim.setPixel(x, y, Grey(40 + static_cast<int>(soft.pixel(x, y) & 0xFF) / 4));
        }
    }
    const AutoChoice choice = AutoPreparation(dim);
    ASSERT_EQ(choice.description, "photo, levels auto, gamma 1.6, sharpen 2, dither atkinson");
    const MemoryPicture prepared = PreparePicture(dim, choice.options);
    const auto litShare = [&](int left, int top) {
        int lit = 0;
        for (int y = top; y < top + 8; ++y) {
            for (int x = left; x < left + 16; ++x) {
                lit += prepared.pixel(x, y) == kWhite ? 1 : 0;
            }
        }
        return lit / (8.0 * 16.0);
    };
    // The gradient is lightest at the bottom right and darkest at the top left.
    EXPECT_GT(litShare(prepared.width() - 20, prepared.height() - 10), 0.8);
    EXPECT_LT(litShare(2, 2), 0.05);
}

TEST(AutoPreparationTest, ExplicitOptionsWin) {
    PreparationOptions asked;
    asked.resize = ResizeMode::StandardScreenFill;
    asked.dither = DitherMethod::Atkinson;
    asked.gamma = 1.2;
    asked.sharpen = 1;
    const AutoChoice photo = AutoPreparation(softGradient(), asked);
    EXPECT_EQ(photo.description, "photo, levels auto, dither atkinson");
    EXPECT_EQ(photo.options.gamma, 1.2);
    EXPECT_EQ(photo.options.sharpen, 1);
    EXPECT_EQ(photo.options.resize, ResizeMode::StandardScreenFill);
    EXPECT_EQ(photo.options.dither, DitherMethod::Atkinson);
    asked.dither.reset();
    asked.threshold = 40;
    asked.gamma = 1.0;
    asked.sharpen = 0;
    const AutoChoice ring = AutoPreparation(drawnRing(), asked);
    EXPECT_EQ(ring.description, "two-tone, levels auto, threshold 40");
}

TEST(TwoToneThresholdTest, FindsTwoModesOnly) {
    GreyPlane twoTone(100, 1, 0.1F);
    std::fill(twoTone.values.begin() + 60, twoTone.values.end(), 0.9F);
    const std::optional<int> threshold = TwoToneThreshold(twoTone);
    ASSERT_TRUE(threshold.has_value());
    // The smoothed histogram is zero from 31 to 225; the valley is the middle of that stretch.
    EXPECT_EQ(*threshold, 128);
    EXPECT_FALSE(TwoToneThreshold(GreyPlane(10, 10, 0.5F)).has_value());
    GreyPlane ramp(256, 1);
    for (int x = 0; x < 256; ++x) {
        ramp.at(x, 0) = static_cast<float>(x) / 255.0F;
    }
    EXPECT_FALSE(TwoToneThreshold(ramp).has_value());
}

}  // namespace
}  // namespace mikropic
