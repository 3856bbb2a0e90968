#include "preparation/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mikropic {

namespace {

float clamped(double value) {
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

constexpr double kContrastFullScale = 100.0;
constexpr double kBrightnessFullScale = 100.0;

}  // namespace

GreyPlane PaperLight(const GreyPlane& coded) {
    // The lightest within reach, first along rows, then along columns.
    GreyPlane across(coded.width, coded.height);
    for (int y = 0; y < coded.height; ++y) {
        for (int x = 0; x < coded.width; ++x) {
            float lightest = 0;
            for (int k = std::max(0, x - kPaperReach); k <= std::min(coded.width - 1, x + kPaperReach); ++k) {
                lightest = std::max(lightest, coded.at(k, y));
            }
            across.at(x, y) = lightest;
        }
    }
    GreyPlane lightest(coded.width, coded.height);
    for (int y = 0; y < coded.height; ++y) {
        for (int x = 0; x < coded.width; ++x) {
            float value = 0;
            for (int k = std::max(0, y - kPaperReach); k <= std::min(coded.height - 1, y + kPaperReach); ++k) {
                value = std::max(value, across.at(x, k));
            }
            lightest.at(x, y) = value;
        }
    }
    const std::vector<float> kernel = GaussianKernel(kPaperReach);
    return Blur(lightest, kernel, kernel);
}

void EvenOutLight(GreyPlane& coded) {
    const GreyPlane paper = PaperLight(coded);
    for (std::size_t i = 0; i < coded.values.size(); ++i) {
        coded.values[i] = paper.values[i] > 0 ? clamped(coded.values[i] / paper.values[i]) : 0.0F;
    }
}

LevelsRange AutoLevelsRange(const GreyPlane& coded) {
    if (coded.values.empty()) {
        return {};
    }
    std::vector<float> sorted = coded.values;
    const std::size_t clipped = static_cast<std::size_t>(static_cast<double>(sorted.size()) * kLevelsClippedFraction);
    const auto dark = sorted.begin() + static_cast<std::ptrdiff_t>(clipped);
    const auto light = sorted.end() - 1 - static_cast<std::ptrdiff_t>(clipped);
    std::nth_element(sorted.begin(), dark, sorted.end());
    const float darkValue = *dark;
    std::nth_element(sorted.begin(), light, sorted.end());
    return {darkValue, *light};
}

void ApplyLevels(GreyPlane& coded, LevelsRange range) {
    const double width = static_cast<double>(range.light) - range.dark;
    if (width <= 0) {
        return;
    }
    Transform(coded, [&](float value) { return clamped((value - range.dark) / width); });
}

void ApplyBrightness(GreyPlane& coded, int brightness) {
    const double amount = brightness / kBrightnessFullScale;
    Transform(coded,
              [&](float value) { return clamped(amount < 0 ? value * (1 + amount) : value + (1 - value) * amount); });
}

void ApplyContrast(GreyPlane& coded, int contrast) {
    const double slope = std::tan((contrast / kContrastFullScale + 1) * std::numbers::pi / 4);
    Transform(coded, [&](float value) { return clamped((value - 0.5) * slope + 0.5); });
}

void ApplyGamma(GreyPlane& coded, double gamma) {
    Transform(coded, [&](float value) { return clamped(std::pow(static_cast<double>(value), 1 / gamma)); });
}

void Sharpen(GreyPlane& coded, double amount) {
    const std::vector<float> kernel = GaussianKernel(kSharpenDeviation);
    const GreyPlane blurred = Blur(coded, kernel, kernel);
    for (std::size_t i = 0; i < coded.values.size(); ++i) {
        const double value = coded.values[i];
        coded.values[i] = clamped(value + amount * (value - blurred.values[i]));
    }
}

}  // namespace mikropic
