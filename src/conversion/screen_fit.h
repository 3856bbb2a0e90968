#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/cell_encoder.h"
#include "core/picture.h"
#include "conversion/save_options.h"

namespace mikropic {

// The picture area of the standard screen, in pixels; the working size after a fit.
inline constexpr int kStandardPictureWidth = 128;
inline constexpr int kStandardPictureHeight = 50;

// The standard screen: 30 rows of 78 codes at 76D0..7FF3.
inline constexpr std::int32_t kStandardScreenAddress = 0x76D0;
inline constexpr int kScreenColumns = 78;
inline constexpr int kScreenRows = 30;
inline constexpr int kStandardScreenLength = kScreenColumns * kScreenRows;

// Where the 64 × 25 picture cells sit on the screen. The window is deliberately off-centre (8 codes left,
// 6 right, 3 rows above, 2 below): that is where the target's monitor leaves its visible area.
inline constexpr int kRowsAbovePicture = 3;
inline constexpr int kRowsBelowPicture = 2;
inline constexpr int kColumnsLeftOfPicture = 8;
inline constexpr int kColumnsRightOfPicture = 6;

// The code that fills the border: no quarter lit for black, all four for white.
std::uint8_t FillCode(BorderChoice border);
// The colour painted where the fit extends the picture.
Colour BorderColour(BorderChoice border);

// count copies of one fill code.
Bytes FillRun(std::uint8_t fillCode, int count);

// Resizes the picture in place to 128 × 50 (cropping at the right and bottom, extending in white), paints
// columns width..127 and rows height..49 in the border colour, and returns the four fill runs that place the
// picture cells on the 78 × 30 screen. width and height are the working size before the fit.
ScreenFraming FitStandardScreen(Picture& picture, int width, int height, BorderChoice border);

}  // namespace mikropic
