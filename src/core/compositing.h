#pragma once

#include <cstdint>
#include <vector>

#include "core/picture.h"

namespace mikropic {

// The colour a pixel shows over the background: argb is 0xAARRGGBB with alpha 0 (transparent) to 255
// (opaque), and each channel becomes (alpha × colour + (255 − alpha) × background) / 255, rounded half up.
// Pictures with transparency are composited so before anything else, since the colour under a transparent
// pixel is hidden and often arbitrary.
Colour CompositeOver(std::uint32_t argb, Colour background);

// The alpha of a pixel that hides what lies under it, over which CompositeOver keeps the colour.
inline constexpr int kOpaqueAlpha = 255;

// A picture's alpha, 0 (transparent) to kOpaqueAlpha, one byte a pixel, row by row from the top.
struct AlphaPlane {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
};

}  // namespace mikropic
