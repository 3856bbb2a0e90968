#include "preparation/auto_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "preparation/transparency.h"
#include "screen/machine.h"
#include "support/machines.h"
#include "support/picture_text.h"

namespace mikropic {
namespace {

using namespace std::string_literals;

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

// What each kind of picture gets: its kind, which its words begin with, whether its light is evened out, and whether a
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
    const std::string words = AutoChoiceWords(choice);
    EXPECT_EQ(PictureKindName(choice.kind), c.kind);
    EXPECT_EQ(words.substr(0, words.find(", ")), c.kind) << words;
    EXPECT_EQ(choice.options.evenLight, c.evenLight);
    EXPECT_EQ(choice.evenLight, c.evenLight);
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
    EXPECT_EQ(AutoChoiceWords(choice),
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
    EXPECT_EQ(AutoChoiceWords(choice), "black and white, left as it is");
    EXPECT_EQ(choice.options.resize, ResizeMode::None);
    EXPECT_FALSE(choice.options.autoLevels);
    EXPECT_FALSE(choice.options.threshold || choice.options.dither);
    EXPECT_TRUE(choice.options.invert);
}

// Rows of thin dark strokes on white, one pixel wide, as a terminal's bitmap font draws its letters.
bool isStroke(int x, int y) {
    const int line = y % 14;
    return line >= 2 && line < 11 && (x % 6 == 1 || (line == 6 && x % 6 < 4)) && (x / 6 + y / 14) % 5 != 0;
}

// A black-and-white picture larger than the screen, or within it, its strokes at one pixel.
MemoryPicture blackAndWhiteStrokes(int width, int height) {
    MemoryPicture picture(width, height, kWhite);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, isStroke(x, y) ? kBlack : kWhite);
        }
    }
    return picture;
}

// How many of the block pixels the options make of the picture are dark.
int darkPixels(const MemoryPicture& picture, const PreparationOptions& options) {
    const MemoryPicture prepared = PreparePicture(picture, options);
    int dark = 0;
    for (int y = 0; y < prepared.height(); ++y) {
        for (int x = 0; x < prepared.width(); ++x) {
            dark += prepared.pixel(x, y) == kBlack ? 1 : 0;
        }
    }
    return dark;
}

// Larger than the screen, a black-and-white picture is fitted rather than cut to its top-left 128 x 50; resized,
// its thin strokes are greys lighter than any split of the tones, and the threshold still keeps them dark in about
// the share of the ink (a fifth of the picture here, of the block pixels left of the border's).
TEST(AutoPreparationTest, FitsALargerBlackAndWhitePictureKeepingItsInk) {
    const MemoryPicture picture = blackAndWhiteStrokes(500, 330);
    const AutoChoice choice = AutoPreparation(picture);
    ASSERT_TRUE(choice.options.threshold.has_value()) << AutoChoiceWords(choice);
    EXPECT_EQ(AutoChoiceWords(choice),
              "black and white, resize fit, levels auto, threshold " + std::to_string(*choice.options.threshold));
    EXPECT_EQ(choice.options.resize, ResizeMode::StandardScreen);
    const PreparationOptions fitted = choice.options;
    PreparationOptions atItsSize = fitted;
    atItsSize.resize = ResizeMode::None;
    const int ink = darkPixels(picture, atItsSize);
    ASSERT_GT(ink, 0);
    const PictureSize size = PreparedSize({picture.width(), picture.height()}, fitted);
    const double inkShare = static_cast<double>(ink) / (picture.width() * picture.height());
    const double darkShare =
        static_cast<double>(darkPixels(picture, fitted) -
                            (test_support::Mikrosha().pictureWidth() * test_support::Mikrosha().pictureHeight() -
                             size.width * size.height)) /
        (size.width * size.height);
    EXPECT_GT(darkShare, 0.6 * inkShare) << darkShare << " of the fitted picture dark, " << inkShare << " ink";
}

// What a black-and-white picture's size and the resize asked make of it: within the screen it stays as it is, byte
// for byte, unless a resize is asked.
TEST(AutoPreparationTest, LeavesOnlyABlackAndWhitePictureThatFitsAsItIs) {
    const struct {
        int width;
        int height;
        ResizeMode asked;
        bool leftAsItIs;
    } cases[] = {
        {128, 50, ResizeMode::None, true},
        {129, 50, ResizeMode::None, false},
        {128, 51, ResizeMode::None, false},
        {60, 40, ResizeMode::StandardScreenFill, false},
    };
    for (const auto& c : cases) {
        PreparationOptions asked;
        asked.resize = c.asked;
        const AutoChoice choice = AutoPreparation(blackAndWhiteStrokes(c.width, c.height), asked);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ": " + AutoChoiceWords(choice));
        EXPECT_EQ(AutoChoiceWords(choice) == "black and white, left as it is", c.leftAsItIs);
        EXPECT_EQ(choice.options.threshold.has_value(), !c.leftAsItIs);
        EXPECT_EQ(choice.options.resize, c.leftAsItIs ? ResizeMode::None : WithAutoResize(asked).resize);
    }
}

// A terminal's screenshot: light grey letters with their antialiased edges on black, a blue name among them: few
// colours, most of the picture one of them. Resized to the screen its letters are greys of one ink.
MemoryPicture terminalScreenshot() {
    MemoryPicture picture(720, 420, Grey(0));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int line = y % 20;
            const bool letter = line >= 4 && line < 16 && x % 9 < 6 && (x / 9 + y / 20) % 6 != 0;
            const bool stroke = letter && (x % 9 == 1 || x % 9 == 4 || line == 4 || line == 10);
            const bool edge = letter && !stroke && x % 9 == 2;
            const Colour ink = x > 500 ? 0x7C7CFF : Grey(224);
            picture.setPixel(x, y, stroke ? ink : edge ? Grey(150) : Grey(0));
        }
    }
    return picture;
}

// Dark letters on white with their antialiased edges, as text rendered from a font.
MemoryPicture renderedText() {
    MemoryPicture picture(1200, 400, kWhite);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int line = y % 50;
            const bool letter = line >= 10 && line < 40 && x % 22 < 16 && (x / 22 + y / 50) % 7 != 0;
            const bool stroke = letter && (x % 22 < 3 || (x % 22 > 12 && x % 22 < 16) || line < 13 || line > 36);
            const bool edge = letter && !stroke && (x % 22 == 3 || x % 22 == 12 || line == 13 || line == 36);
            picture.setPixel(x, y, stroke ? Grey(0) : edge ? Grey(150) : kWhite);
        }
    }
    return picture;
}

// Text and screenshots are thresholded, not dithered as photographs: their letters stay solid strokes.
TEST(AutoPreparationTest, ThresholdsTextAndScreenshots) {
    for (const auto& [name, picture] : {std::pair{"terminal", terminalScreenshot()}, {"text", renderedText()}}) {
        const AutoChoice choice = AutoPreparation(picture);
        SCOPED_TRACE(name + std::string(": ") + AutoChoiceWords(choice));
        EXPECT_TRUE(HasFewTones(picture.rows()));
        ASSERT_TRUE(choice.options.threshold.has_value());
        EXPECT_FALSE(choice.options.dither.has_value());
        EXPECT_EQ(choice.options.gamma, 1.0);
        EXPECT_EQ(choice.options.sharpen, 0.0);
        EXPECT_TRUE(AutoChoiceWords(choice) ==
                        "few tones, levels auto, threshold " + std::to_string(*choice.options.threshold) ||
                    AutoChoiceWords(choice) ==
                        "two-tone, levels auto, threshold " + std::to_string(*choice.options.threshold));
    }
}

// A background the automatic choice chose is told as the first step after the kind.
TEST(AutoPreparationTest, TellsTheBackgroundItChose) {
    EXPECT_EQ(
        AutoChoiceWords(AutoPreparation(drawnRing(), {}, kBlack)).rfind("two-tone, background black, levels auto", 0),
        0u);
    MemoryPicture small(40, 30, kWhite);
    small.setPixel(3, 4, kBlack);
    EXPECT_EQ(AutoChoiceWords(AutoPreparation(small, {}, kWhite)), "black and white, background white, left as it is");
    EXPECT_EQ(AutoChoiceWords(AutoPreparation(softGradient(), {}, kBlack)),
              "photo, background black, levels auto, gamma 1.6, sharpen 2, dither floyd-steinberg");
}

// A logo on transparency, 300 x 200 pixels as 0xAARRGGBB: a light frame, 30 pixels wide, around a mid-tone green
// square with a white mark inside, a soft half-covering edge around the frame, transparency (hiding grey) around.
constexpr int kLogoWidth = 300;
constexpr int kLogoHeight = 200;

std::vector<std::uint32_t> framedMark() {
    const auto inside = [](int x, int y, int left, int top, int right, int bottom) {
        return x >= left && x < right && y >= top && y < bottom;
    };
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            std::uint32_t pixel = 0x00808080;
            if (inside(x, y, 138, 70, 162, 130)) {
                pixel = 0xFFFFFFFF;
            } else if (inside(x, y, 110, 50, 190, 150)) {
                pixel = 0xFF8CB43C;
            } else if (inside(x, y, 80, 20, 220, 180)) {
                pixel = 0xFFF4F4F4;
            } else if (inside(x, y, 78, 18, 222, 182)) {
                pixel = 0x80F4F4F4;
            }
            pixels.push_back(pixel);
        }
    }
    return pixels;
}

// The logo as a loader reads it: its transparency measured, laid on the background given or, none given, on the one
// the automatic choice chooses (then in chosen).
struct ReadLogo {
    MemoryPicture picture;
    Transparency transparency;
    std::optional<Colour> chosen;
};

ReadLogo readLogo(std::optional<Colour> given) {
    const std::vector<std::uint32_t> pixels = framedMark();
    TransparencyMeasure measure(kLogoWidth, kLogoHeight);
    for (const std::uint32_t pixel : pixels) {
        measure.add(pixel);
    }
    ReadLogo read{.picture = {}, .transparency = measure.result(), .chosen = {}};
    read.chosen = given ? std::nullopt : AutoBackground(read.transparency);
    const Colour background = given ? *given : read.chosen.value_or(kWhite);
    std::vector<Colour> colours;
    for (const std::uint32_t pixel : pixels) {
        colours.push_back(CompositeOver(pixel, background));
    }
    read.picture = MemoryPicture(kLogoWidth, kLogoHeight, std::move(colours));
    return read;
}

// The kind and the threshold are judged on what covers the background, not on the background: laid on black (the
// light cover's own choice) or on white, the mark stays lit inside the square, which stays dark, in its lit frame.
// Judged with the black background, most of the picture, the tones would be that background against the rest, and
// frame, square and mark one lit blob.
TEST(AutoPreparationTest, JudgesATransparentPictureByWhatCoversTheBackground) {
    const PictureSize fit =
        StandardScreenFitSize({kLogoWidth, kLogoHeight}, test_support::Mikrosha().pictureArea(), false);
    const int left = (test_support::Mikrosha().pictureWidth() - fit.width) / 2;
    const int top = (test_support::Mikrosha().pictureHeight() - fit.height) / 2;
    // Whether the prepared screen lights the block pixel where the logo's pixel (x, y) lands.
    const auto litAt = [&](const MemoryPicture& prepared, int x, int y) {
        return prepared.pixel(left + (2 * x + 1) * fit.width / (2 * kLogoWidth),
                              top + (2 * y + 1) * fit.height / (2 * kLogoHeight)) != kBlack;
    };
    for (const std::optional<Colour> given :
         {std::optional<Colour>{}, std::optional<Colour>{kBlack}, std::optional<Colour>{kWhite}}) {
        const ReadLogo read = readLogo(given);
        const AutoChoice choice = AutoPreparation(read.picture, {}, read.chosen, read.transparency.alpha.get());
        SCOPED_TRACE(AutoChoiceWords(choice));
        if (!given) {
            EXPECT_EQ(read.chosen, kBlack);
        }
        const MemoryPicture prepared = PreparePicture(read.picture, choice.options);
        EXPECT_TRUE(litAt(prepared, 150, 100)) << "the mark";
        EXPECT_TRUE(litAt(prepared, 150, 75)) << "the mark";
        EXPECT_FALSE(litAt(prepared, 120, 100)) << "the square beside the mark";
        EXPECT_FALSE(litAt(prepared, 180, 60)) << "the square beside the mark";
        EXPECT_TRUE(litAt(prepared, 95, 100)) << "the frame";
    }
}

// A logo of one colour shows nothing but its outline, which only the background sets off: it is judged with the
// background, as without the alpha. Judged on its cover alone, a few shades a level off its own would be split
// from it, and the threshold would darken most of it with the soft edge.
TEST(AutoPreparationTest, JudgesALogoOfOneColourWithTheBackground) {
    TransparencyMeasure measure(kLogoWidth, kLogoHeight);
    std::vector<Colour> colours;
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            // A white ring with soft edges, a part of it a shade off white.
            const double distance = std::abs(std::hypot(x - 150, y - 100) - 60);
            const auto alpha = static_cast<std::uint32_t>(std::lround(255 * std::clamp(14 - distance, 0.0, 1.0)));
            const std::uint32_t pixel = alpha << 24 | (y < 100 ? 0xFCFCFCu : 0xFFFFFFu);
            measure.add(pixel);
            colours.push_back(CompositeOver(pixel, kBlack));
        }
    }
    const Transparency seen = measure.result();
    ASSERT_NE(seen.alpha, nullptr);
    const MemoryPicture picture(kLogoWidth, kLogoHeight, std::move(colours));
    const AutoChoice withAlpha = AutoPreparation(picture, {}, kBlack, seen.alpha.get());
    EXPECT_EQ(AutoChoiceWords(withAlpha), AutoChoiceWords(AutoPreparation(picture, {}, kBlack)));
    EXPECT_EQ(withAlpha.options.threshold, AutoPreparation(picture, {}, kBlack).options.threshold);
}

// The picture's own split lies between its two tones, above the darker one's highest code and at most the lighter
// one's lowest: low in a dark picture, high in a light one, where the middle of the scale would leave one of them
// black or white.
TEST(SplittingThresholdTest, LiesBetweenThePicturesOwnTones) {
    const struct {
        int dark;
        int light;
        double darkShare;
        int lowest;
        int highest;
    } cases[] = {
        {10, 60, 0.7, 11, 60},
        {200, 250, 0.3, 201, 250},
    };
    for (const auto& c : cases) {
        MemoryPicture picture(300, 200);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                picture.setPixel(x, y, Grey(x < c.darkShare * picture.width() ? c.dark : c.light));
            }
        }
        const int threshold = SplittingThreshold(picture.rows(), {});
        EXPECT_GE(threshold, c.lowest) << c.dark << " and " << c.light;
        EXPECT_LE(threshold, c.highest) << c.dark << " and " << c.light;
    }
}

// After auto levels the two tones are black and white; the valley between them lies near the middle.
TEST(AutoPreparationTest, ThresholdsATwoTonePictureAtTheValley) {
    const AutoChoice choice = AutoPreparation(drawnRing());
    ASSERT_TRUE(choice.options.threshold.has_value());
    EXPECT_GT(*choice.options.threshold, 64);
    EXPECT_LT(*choice.options.threshold, 192);
    EXPECT_EQ(AutoChoiceWords(choice), "two-tone, levels auto, threshold " + std::to_string(*choice.options.threshold));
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
        EXPECT_EQ(AutoChoiceWords(choice).substr(0, AutoChoiceWords(choice).find(", ")), "photo")
            << AutoChoiceWords(choice) << (glyphs ? " with glyphs" : " with blocks");
        EXPECT_FALSE(choice.options.evenLight) << glyphs;
        EXPECT_EQ(choice.options.fontGlyphs, glyphs);
    }
}

// A diagram on white paper: black boxes and lines above, below them boxes drawn in light grey (a tenth of the
// picture); few colours on one ground.
MemoryPicture diagramWithGreyBoxes() {
    MemoryPicture picture(600, 400, kWhite);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool outline = (x % 150 < 6 || x % 150 >= 114) && x % 150 < 120;
            const bool box =
                y % 200 >= 40 && y % 200 < 160 && x % 150 < 120 && (outline || y % 200 < 46 || y % 200 >= 154);
            if (box) {
                picture.setPixel(x, y, y < 200 ? kBlack : Grey(211));
            }
        }
    }
    return picture;
}

// A foggy photograph: a dark pier under fog that fades from white down to a middle grey where it meets the pier,
// the fog's ripples a grain of a few levels: two modes, joined by the fog's gradient.
MemoryPicture pierInFog() {
    MemoryPicture picture(400, 240);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool pier = y >= 150 && std::abs(x - 200) < (y - 100) * 2;
            const int ripple = ((x / 8) * 7 + (y / 8) * 13) % 16 - 8;
            const int code = pier ? 30 : 250 - y * 85 / 150 + ripple;
            picture.setPixel(x, y, Grey(code));
        }
    }
    return picture;
}

// A painting of flat planes of many greys, no ink: mountains of grey facets under a light sky.
MemoryPicture greyFacets() {
    MemoryPicture picture(800, 300);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int facet = x / 100 + 3 * (y / 80);
            picture.setPixel(x, y, Grey(y < 60 ? 245 : 140 + (facet * 53) % 100));
        }
    }
    return picture;
}

// Greys that a threshold would lose are dithered as a photograph: a diagram's light-grey boxes (few tones, which a
// threshold turns into paper), a fog's gradient (two modes, which a threshold cuts into a silhouette) and a
// painting's flat grey planes (light that passes for paper with ink, which a threshold turns into black and white
// shapes). Each passes the test that would have thresholded it.
TEST(AutoPreparationTest, DithersGreysAThresholdWouldLose) {
    const auto luminance = [](const MemoryPicture& picture, bool levelled) {
        PreparationOptions judged = WithAutoResize({});
        judged.autoLevels = levelled;
        return TonedLuminance(ResizeForPreparation(picture, judged), judged);
    };
    const MemoryPicture diagram = diagramWithGreyBoxes();
    const MemoryPicture fog = pierInFog();
    const MemoryPicture facets = greyFacets();
    EXPECT_TRUE(HasFewTones(diagram.rows()));
    EXPECT_TRUE(HasLightGreyOnPaper(diagram.rows()));
    EXPECT_TRUE(TwoToneThreshold(luminance(fog, true)).has_value());
    EXPECT_TRUE(IsTextOnPaper(luminance(facets, false)));
    EXPECT_GE(MidTonesOf(luminance(facets, true)).flatShare, kMostFlatMidToneShare);
    for (const auto& [name, picture] : {std::pair{"diagram", diagram}, {"fog", fog}, {"facets", facets}}) {
        const AutoChoice choice = AutoPreparation(picture);
        EXPECT_EQ(choice.kind, PictureKind::Photo) << name << ": " << AutoChoiceWords(choice);
        EXPECT_EQ(choice.options.dither, DitherMethod::Atkinson) << name;
        EXPECT_FALSE(choice.options.threshold.has_value()) << name;
    }
    // The grey edges of black letters and a terminal's light letters on black are no light grey on paper.
    EXPECT_FALSE(HasLightGreyOnPaper(renderedText().rows()));
    EXPECT_FALSE(HasLightGreyOnPaper(terminalScreenshot().rows()));
}

// A photograph gets the same preparation for the block characters and for the font's glyphs: the glyph search
// would make a field of letters of it, while its dithered dots keep its shapes in the matched glyphs.
TEST(AutoPreparationTest, LightensSharpensAndDithersAPhotographForBlocksAndGlyphs) {
    for (const bool glyphs : {false, true}) {
        PreparationOptions asked;
        asked.fontGlyphs = glyphs;
        const AutoChoice choice = AutoPreparation(softGradient(), asked);
        EXPECT_EQ(AutoChoiceWords(choice),
                  "photo, levels auto, gamma 1.6, sharpen 2, dither floyd-steinberg"s +
                      (glyphs ? ", glyph threshold " + std::to_string(kAutoPhotoGlyphThreshold) : ""))
            << glyphs;
        EXPECT_EQ(choice.options.dither, DitherMethod::FloydSteinberg) << glyphs;
        EXPECT_EQ(choice.options.glyphThreshold, glyphs ? std::optional(kAutoPhotoGlyphThreshold) : std::nullopt);
        EXPECT_GE(choice.options.gamma, kLowestAutoPhotoGamma) << glyphs;
        EXPECT_LE(choice.options.gamma, kHighestAutoPhotoGamma) << glyphs;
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
    ASSERT_EQ(AutoChoiceWords(choice), "photo, levels auto, gamma 1.6, sharpen 2, dither floyd-steinberg");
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

// A night landscape: a dim sky of one smooth gradient over two thirds of the picture, above hills of a fine texture.
MemoryPicture skyOverHills() {
    MemoryPicture picture(400, 240);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const double hills = 60 + 50 * std::sin(x / 3.0) * std::sin(y / 2.0);
            const double sky = 30 + y * 30.0 / 160;
            picture.setPixel(x, y, Grey(static_cast<int>(std::lround(y < 160 ? sky : hills))));
        }
    }
    return picture;
}

// Grass or fur: a fine texture over the whole picture, no smooth area.
MemoryPicture busyTexture() {
    MemoryPicture picture(400, 240);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const double code =
                128 + 100 * std::sin(x * 2 * std::numbers::pi / 5) * std::cos(y * 2 * std::numbers::pi / 7);
            picture.setPixel(x, y, Grey(static_cast<int>(std::lround(code))));
        }
    }
    return picture;
}

// A soft glow lit against the night: its light fades smoothly from a lit shape into a black ground that covers half
// of the picture.
MemoryPicture glowOnBlack() {
    MemoryPicture picture(400, 240);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const double lit = 60 + 40 * std::sin(x / 2.0) * std::sin(y / 2.0);
            const double glow = x < 200 ? 0 : (x < 320 ? 40 + (x - 200) * 1.2 + y * 0.3 : lit + 120);
            picture.setPixel(x, y, Grey(static_cast<int>(std::lround(std::clamp(glow, 0.0, 255.0)))));
        }
    }
    return picture;
}

// A photograph mostly of gentle gradients is dithered by Floyd and Steinberg, whose sparse dots keep the gradient's
// tones near black and white that Atkinson's, losing a quarter of the error, turns black or white; a texture, and a
// gradient lit on a ground mostly black, keep Atkinson's crisp dots.
TEST(AutoPreparationTest, DithersGentleGradientsByFloydAndSteinberg) {
    const struct {
        const char* name;
        MemoryPicture (*picture)();
        DitherMethod dither;
    } cases[] = {
        {"sky over hills", skyOverHills, DitherMethod::FloydSteinberg},
        {"soft gradient", softGradient, DitherMethod::FloydSteinberg},
        {"texture", busyTexture, DitherMethod::Atkinson},
        {"glow on black", glowOnBlack, DitherMethod::Atkinson},
    };
    for (const auto& c : cases) {
        for (const bool glyphs : {false, true}) {
            PreparationOptions asked;
            asked.fontGlyphs = glyphs;
            const AutoChoice choice = AutoPreparation(c.picture(), asked);
            const std::string words = AutoChoiceWords(choice);
            EXPECT_EQ(choice.kind, PictureKind::Photo) << c.name << ": " << words;
            EXPECT_EQ(choice.options.dither, c.dither) << c.name << ": " << words;
            EXPECT_NE(words.find(", dither "s + std::string(DitherMethodName(c.dither))), std::string::npos)
                << c.name << ": " << words;
        }
    }
}

TEST(AutoPreparationTest, ExplicitOptionsWin) {
    PreparationOptions asked;
    asked.resize = ResizeMode::StandardScreenFill;
    asked.dither = DitherMethod::Atkinson;
    asked.gamma = 1.2;
    asked.sharpen = 1;
    const AutoChoice photo = AutoPreparation(softGradient(), asked);
    EXPECT_EQ(AutoChoiceWords(photo), "photo, levels auto, dither atkinson");
    EXPECT_EQ(photo.options.gamma, 1.2);
    EXPECT_EQ(photo.options.sharpen, 1);
    EXPECT_EQ(photo.options.resize, ResizeMode::StandardScreenFill);
    EXPECT_EQ(photo.options.dither, DitherMethod::Atkinson);
    asked.dither.reset();
    asked.threshold = 40;
    asked.gamma = 1.0;
    asked.sharpen = 0;
    const AutoChoice ring = AutoPreparation(drawnRing(), asked);
    EXPECT_EQ(AutoChoiceWords(ring), "two-tone, levels auto, threshold 40");
}

// Flat bands of eight colours from dark to light, as a painted wallpaper: few colours, but more than two tones.
MemoryPicture paintedBands() {
    MemoryPicture picture(400, 200);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, Grey(20 + ((x + y / 2) / 50 % 8) * 30));
        }
    }
    return picture;
}

TEST(HasFewTonesTest, TellsTextAndScreenshotsFromPhotographsAndPaintings) {
    const struct {
        const char* name;
        MemoryPicture (*picture)();
        bool fewTones;
    } cases[] = {
        {"terminal", terminalScreenshot, true}, {"text", renderedText, true},   {"ring", drawnRing, true},
        {"gradient", softGradient, false},      {"bark", barkBesideSky, false}, {"bands", paintedBands, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasFewTones(c.picture().rows()), c.fewTones) << c.name;
    }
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

// The gamma follows the picture's light: a dark photograph is lifted the most, a light one the least, and each in
// between lands its mean tone on the same light.
TEST(AutoPreparationTest, LightensADarkPhotographMoreThanALightOne) {
    struct Case {
        float mean;
        double gamma;
    };
    const Case cases[] = {
        {0.05F, kHighestAutoPhotoGamma},  // a night: the most
        {0.33F, 2.2},
        {0.4F, 1.8},
        {0.8F, kLowestAutoPhotoGamma},  // a bright beach: the least
    };
    for (const Case& test : cases) {
        GreyPlane plane(10, 10);
        std::fill(plane.values.begin(), plane.values.end(), test.mean);
        EXPECT_DOUBLE_EQ(PhotoGamma(plane), test.gamma) << test.mean;
        if (test.gamma > kLowestAutoPhotoGamma && test.gamma < kHighestAutoPhotoGamma) {
            EXPECT_NEAR(std::pow(test.mean, 1 / test.gamma), kAutoPhotoMean, 0.02) << test.mean;
        }
    }
    // Only the covered pixels count: a dark subject on a white ground is lifted as a dark photograph.
    GreyPlane plane(10, 10);
    GreyPlane cover(10, 10);
    for (std::size_t i = 0; i < plane.values.size(); ++i) {
        plane.values[i] = i < 20 ? 0.05F : 1.0F;
        cover.values[i] = i < 20 ? 1.0F : 0.0F;
    }
    EXPECT_DOUBLE_EQ(PhotoGamma(plane), kLowestAutoPhotoGamma);
    EXPECT_DOUBLE_EQ(PhotoGamma(plane, cover), kHighestAutoPhotoGamma);
}

}  // namespace
}  // namespace mikropic
