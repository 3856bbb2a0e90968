/*
 * Checks the conversion between sRGB codes and linear light, the luminance weights and the
 * Gaussian blur against known values. The tests share no state. Tolerances absorb float rounding,
 * while results such as whole codes must match exactly.
 */
#include "preparation/linear_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace mikropic {
namespace {

TEST(LinearLightTest, DecodesAndEncodesTheSrgbCurve) {
    EXPECT_EQ(LinearFromCode(0), 0.0F);
    EXPECT_EQ(LinearFromCode(255), 1.0F);
    EXPECT_NEAR(LinearFromCode(128), 0.2158605, 1e-6);          // the curve's power part
    EXPECT_NEAR(LinearFromCode(10), 10 / 255.0 / 12.92, 1e-7);  // its straight foot
    EXPECT_NEAR(CodedFromLinear(0.5F), 0.7353570, 1e-6);
    EXPECT_NEAR(LinearFromCoded(CodedFromLinear(0.3F)), 0.3F, 1e-6);
    for (int code = 0; code <= 255; ++code) {
        // Each of the 256 codes must survive the round trip, or a grey would shift merely by
        // passing through linear light.
        EXPECT_EQ(CodeFromLinear(LinearFromCode(code)), code);
        EXPECT_NEAR(CodedFromLinear(LinearFromCode(code)) * 255, code, 1e-3);
    }
    // Light outside 0 to 1 is clamped to the end codes.
    EXPECT_EQ(CodeFromLinear(-1.0F), 0);
    EXPECT_EQ(CodeFromLinear(2.0F), 255);
    // 0.73536 × 255 = 187.52, rounded to 188.
    EXPECT_EQ(CodeFromLinear(0.5F), 188);
}

TEST(LinearLightTest, WeighsTheChannelsInLinearLight) {
    EXPECT_NEAR(LinearLuminance(0xFF0000), 0.2126, 1e-6);
    EXPECT_NEAR(LinearLuminance(0x00FF00), 0.7152, 1e-6);
    EXPECT_NEAR(LinearLuminance(0x0000FF), 0.0722, 1e-6);
    // The three weights sum to 1, so a grey keeps its own code's light.
    EXPECT_NEAR(LinearLuminance(0x808080), LinearFromCode(128), 1e-6);
}

TEST(LinearLightTest, GaussianKernelIsCentredAndWhole) {
    const std::vector<float> kernel = GaussianKernel(1.0);
    ASSERT_EQ(kernel.size(), 7U);
    EXPECT_NEAR(std::accumulate(kernel.begin(), kernel.end(), 0.0), 1.0, 1e-6);
    EXPECT_EQ(kernel[0], kernel[6]);
    // One deviation out, the weight falls by exp(−1/2); the normalisation cancels in the ratio.
    EXPECT_NEAR(kernel[3] / kernel[4], std::exp(0.5), 1e-5);
    EXPECT_EQ(GaussianKernel(0), std::vector<float>{1.0F});
}

// A point spreads as the two kernels' product; a flat plane stays flat up to its edges.
TEST(LinearLightTest, BlurSpreadsAPointAndKeepsAFlatPlane) {
    GreyPlane point(9, 9);
    point.at(4, 4) = 1;
    const std::vector<float> across{0.25F, 0.5F, 0.25F};
    const std::vector<float> down{0.1F, 0.8F, 0.1F};
    const GreyPlane blurred = Blur(point, across, down);
    // 0.5 × 0.8 at the centre, 0.25 × 0.8 beside it, 0.25 × 0.1 diagonally; two columns away is
    // beyond the kernel's reach.
    EXPECT_FLOAT_EQ(blurred.at(4, 4), 0.4F);
    EXPECT_FLOAT_EQ(blurred.at(3, 4), 0.2F);
    EXPECT_FLOAT_EQ(blurred.at(3, 3), 0.025F);
    EXPECT_FLOAT_EQ(blurred.at(2, 4), 0.0F);
    // Weights falling outside the plane must not count as black, or the edges would darken.
    const GreyPlane flat = Blur(GreyPlane(5, 3, 0.7F), GaussianKernel(2), GaussianKernel(2));
    for (const float value : flat.values) {
        EXPECT_NEAR(value, 0.7F, 1e-6);
    }
}

}  // namespace
}  // namespace mikropic
