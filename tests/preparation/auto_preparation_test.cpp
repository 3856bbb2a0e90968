#include "preparation/auto_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
            picture.setPixel(x, y, Grey(static_cast<int>(std::lround(20 + 0.45 * x + 0.4 * y - cloud + 90))));
        }
    }
    return picture;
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
    EXPECT_EQ(choice.description, "two-tone, threshold " + std::to_string(*choice.options.threshold));
    EXPECT_EQ(choice.options.resize, ResizeMode::StandardScreen);
    EXPECT_TRUE(choice.options.autoLevels);
    EXPECT_FALSE(choice.options.dither);
}

TEST(AutoPreparationTest, SearchesForTheBlocksOfAPhotograph) {
    const AutoChoice choice = AutoPreparation(softGradient());
    EXPECT_EQ(choice.description, "photo, dither search, sharpen 1");
    EXPECT_EQ(choice.options.dither, DitherMethod::Search);
    EXPECT_EQ(choice.options.sharpen, kAutoPhotoSharpen);
    EXPECT_EQ(choice.options.resize, ResizeMode::StandardScreen);
    EXPECT_FALSE(choice.options.autoLevels);
}

TEST(AutoPreparationTest, ExplicitOptionsWin) {
    PreparationOptions asked;
    asked.resize = ResizeMode::StandardScreenFill;
    asked.dither = DitherMethod::Atkinson;
    asked.sharpen = 2;
    const AutoChoice photo = AutoPreparation(softGradient(), asked);
    EXPECT_EQ(photo.description, "photo, dither atkinson");
    EXPECT_EQ(photo.options.sharpen, 2);
    EXPECT_EQ(photo.options.resize, ResizeMode::StandardScreenFill);
    EXPECT_EQ(photo.options.dither, DitherMethod::Atkinson);
    asked.dither.reset();
    asked.threshold = 40;
    asked.sharpen = 0;
    const AutoChoice ring = AutoPreparation(drawnRing(), asked);
    EXPECT_EQ(ring.description, "two-tone, threshold 40");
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
