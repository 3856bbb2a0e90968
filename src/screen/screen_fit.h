#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/cell_encoder.h"
#include "core/picture.h"
#include "screen/save_options.h"
#include "screen/screen_layout.h"

namespace mikropic {

// The code that fills the border: no quarter lit for black, all four for white.
std::uint8_t FillCode(BorderChoice border);
// The colour painted where the fit extends the picture.
Colour BorderColour(BorderChoice border);

// count copies of one fill code.
Bytes FillRun(std::uint8_t fillCode, int count);

// The four fill runs that place the 64 × 25 picture cells on the 78 × 30 screen in the border.
ScreenFraming StandardScreenFraming(BorderChoice border);

// Resizes the picture in place to 128 × 50 (cropping at the right and bottom, extending in white), paints
// columns width..127 and rows height..49 in the border colour, and returns the four fill runs that place the
// picture cells on the 78 × 30 screen. width and height are the working size before the fit.
ScreenFraming FitStandardScreen(Picture& picture, int width, int height, BorderChoice border);

}  // namespace mikropic
