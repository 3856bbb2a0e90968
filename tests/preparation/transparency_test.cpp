#include "preparation/transparency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mikropic {
namespace {

// 100 pixels: `covered` of them opaque in the colour, the rest transparent (their hidden colour the opposite).
Transparency measured(int covered, Colour colour) {
    TransparencyMeasure measure;
    for (int pixel = 0; pixel < 100; ++pixel) {
        measure.add(pixel < covered ? 0xFF000000 | colour : ~colour & kWhite);
    }
    return measure.result();
}

// A white or nearly white logo on transparency goes on black, where it stands out, and any other on white, against
// which the stretched tones set it off; a picture that shows (almost) nothing of the background gets none.
TEST(AutoBackgroundTest, LaysTheCoverWhereItStandsOut) {
    const struct {
        const char* name;
        int covered;
        Colour colour;
        std::optional<Colour> background;
    } cases[] = {
        {"white logo", 20, kWhite, kBlack},
        {"nearly white logo", 30, 0xF0F0E8, kBlack},
        {"dark logo", 20, kBlack, kWhite},
        {"red logo", 20, 0xC0103A, kWhite},
        {"light blue icon", 60, 0xA4C8F0, kWhite},
        {"opaque white", 100, kWhite, std::nullopt},
        {"opaque but one pixel in a hundred", 99, kWhite, kBlack},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AutoBackground(measured(c.covered, c.colour)), c.background) << c.name;
    }
    TransparencyMeasure opaqueLarge;
    for (int pixel = 0; pixel < 1000; ++pixel) {
        opaqueLarge.add(pixel == 0 ? 0x00000000 : 0xFFFFFFFF);
    }
    EXPECT_EQ(AutoBackground(opaqueLarge.result()), std::nullopt) << "one pixel in a thousand";
    EXPECT_EQ(AutoBackground(TransparencyMeasure().result()), std::nullopt) << "no pixels";
}

// The cover is weighed by each pixel's alpha, and what a transparent pixel hides counts for nothing.
TEST(TransparencyMeasureTest, WeighsTheCoverByItsAlpha) {
    TransparencyMeasure measure;
    measure.add(0xFFFFFFFF);  // opaque white
    measure.add(0x00FFFFFF);  // transparent, hiding white
    measure.add(0x80000000);  // half-covering black
    measure.add(0x00000000);
    const Transparency transparency = measure.result();
    EXPECT_NEAR(transparency.transparentShare, 1 - (1 + 128.0 / 255) / 4, 1e-9);
    EXPECT_NEAR(transparency.nearWhiteShare, 1 / (1 + 128.0 / 255), 1e-9);
}

// A measure of a picture's size keeps its alpha, row by row, for a picture that shows the background, and none for
// one that shows (almost) none of it, whose choice must stay as for an opaque picture.
TEST(TransparencyMeasureTest, KeepsTheAlphaOfAPictureThatShowsTheBackground) {
    TransparencyMeasure logo(2, 2);
    for (const std::uint32_t argb : {0xFF102030u, 0x00FFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        logo.add(argb);
    }
    const Transparency seen = logo.result();
    ASSERT_NE(seen.alpha, nullptr);
    EXPECT_EQ(seen.alpha->width, 2);
    EXPECT_EQ(seen.alpha->height, 2);
    EXPECT_EQ(seen.alpha->values, (std::vector<std::uint8_t>{0xFF, 0x00, 0x80, 0xFF}));
    TransparencyMeasure opaque(10, 10);
    for (int pixel = 0; pixel < 100; ++pixel) {
        opaque.add(0xFFFFFFFF);
    }
    EXPECT_EQ(opaque.result().alpha, nullptr);
    EXPECT_EQ(measured(20, kWhite).alpha, nullptr) << "measured without the picture's size";
}

// A colour given chooses itself whatever the picture; a chooser answers as its function does.
TEST(BackgroundChooserTest, GivesTheColourOrTheChoice) {
    const BackgroundChooser given = 0x123456;
    EXPECT_EQ(given(measured(20, kWhite)), Colour{0x123456});
    const BackgroundChooser automatic(
        [](const Transparency& transparency) { return AutoBackground(transparency).value_or(kWhite); });
    EXPECT_EQ(automatic(measured(20, kWhite)), kBlack);
    EXPECT_EQ(automatic(measured(100, kWhite)), kWhite);
}

}  // namespace
}  // namespace mikropic
