#include "preparation/tone.h"

#include <gtest/gtest.h>

#include <vector>

namespace mikropic {
namespace {

GreyPlane rowOf(const std::vector<float>& values) {
    GreyPlane plane(static_cast<int>(values.size()), 1);
    plane.values = values;
    return plane;
}

// 1000 values 0, 1/999 … 1 in a scrambled order: 5 clip at each end, so the range is 5/999 to 994/999.
TEST(LevelsTest, ClipsHalfAPercentAtEachEnd) {
    std::vector<float> values;
    for (int i = 0; i < 1000; ++i) {
        values.push_back(static_cast<float>((i * 379) % 1000) / 999.0F);
    }
    const LevelsRange range = AutoLevelsRange(rowOf(values));
    EXPECT_FLOAT_EQ(range.dark, 5 / 999.0F);
    EXPECT_FLOAT_EQ(range.light, 994 / 999.0F);

    GreyPlane plane = rowOf({0.125F, 0.25F, 0.375F, 0.75F});
    ApplyLevels(plane, {0.25F, 0.5F});
    EXPECT_EQ(plane.values, (std::vector<float>{0.0F, 0.0F, 0.5F, 1.0F}));
    // A flat picture has no range to stretch.
    GreyPlane flat = rowOf({0.3F, 0.3F});
    ApplyLevels(flat, AutoLevelsRange(flat));
    EXPECT_EQ(flat.values, (std::vector<float>{0.3F, 0.3F}));
}

TEST(ToneTest, BrightnessContrastAndGammaMoveTheValues) {
    const std::vector<float> values{0.0F, 0.25F, 0.5F, 1.0F};
    const struct {
        const char* name;
        void (*apply)(GreyPlane&);
        std::vector<float> result;
    } cases[] = {
        {"Brighter", [](GreyPlane& p) { ApplyBrightness(p, 50); }, {0.5F, 0.625F, 0.75F, 1.0F}},
        {"Darker", [](GreyPlane& p) { ApplyBrightness(p, -50); }, {0.0F, 0.125F, 0.25F, 0.5F}},
        {"MoreContrast", [](GreyPlane& p) { ApplyContrast(p, 50); }, {0.0F, 0.5F - 0.25F * 2.4142135F, 0.5F, 1.0F}},
        {"LessContrast", [](GreyPlane& p) { ApplyContrast(p, -50); }, {0.2928932F, 0.3964466F, 0.5F, 0.7071068F}},
        {"NoContrast", [](GreyPlane& p) { ApplyContrast(p, -100); }, {0.5F, 0.5F, 0.5F, 0.5F}},
        {"FullContrast", [](GreyPlane& p) { ApplyContrast(p, 100); }, {0.0F, 0.0F, 0.5F, 1.0F}},
        {"GammaTwo", [](GreyPlane& p) { ApplyGamma(p, 2.0); }, {0.0F, 0.5F, 0.7071068F, 1.0F}},
        {"GammaHalf", [](GreyPlane& p) { ApplyGamma(p, 0.5); }, {0.0F, 0.0625F, 0.25F, 1.0F}},
    };
    for (const auto& c : cases) {
        GreyPlane plane = rowOf(values);
        c.apply(plane);
        ASSERT_EQ(plane.values.size(), c.result.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_NEAR(plane.values[i], std::max(0.0F, c.result[i]), 1e-5) << c.name << " at " << i;
        }
    }
}

// An edge gets a darker dark side and a lighter light side; flat parts stay as they are.
TEST(SharpenTest, SteepensEdgesAndLeavesFlatPartsAlone) {
    GreyPlane plane(12, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 12; ++x) {
            plane.at(x, y) = x < 6 ? 0.3F : 0.6F;
        }
    }
    Sharpen(plane, 1.0);
    EXPECT_LT(plane.at(5, 1), 0.3F - 0.05F);
    EXPECT_GT(plane.at(6, 1), 0.6F + 0.05F);
    EXPECT_NEAR(plane.at(0, 1), 0.3F, 1e-6);
    EXPECT_NEAR(plane.at(11, 1), 0.6F, 1e-6);
    GreyPlane untouched = plane;
    Sharpen(untouched, 0.0);
    EXPECT_EQ(untouched.values, plane.values);
}

// Paper lit from 0.5 on the left to 0.9 on the right, with strokes of ink at 40 % of the paper's light: the
// paper becomes white everywhere and the ink keeps its share of it, wherever it lies; within a little more
// than the steep light's rise over kPaperReach pixels, whose lightest is what the paper is taken for.
TEST(EvenLightTest, MakesUnevenlyLitPaperWhiteAndKeepsTheInk) {
    GreyPlane page(60, 20);
    const auto paperAt = [](int x) { return 0.5F + 0.4F * static_cast<float>(x) / 59.0F; };
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const bool ink = y % 6 == 2 && x % 4 != 3;
            page.at(x, y) = paperAt(x) * (ink ? 0.4F : 1.0F);
        }
    }
    EvenOutLight(page);
    for (int y = 0; y < page.height; ++y) {
        for (const int x : {2, 30, 57}) {
            const bool ink = y % 6 == 2 && x % 4 != 3;
            EXPECT_NEAR(page.at(x, y), ink ? 0.4F : 1.0F, 0.07F) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace mikropic
