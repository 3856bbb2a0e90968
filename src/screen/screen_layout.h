#pragma once

#include <cstdint>

namespace mikropic {

// The layout of the screen a tape image fills: the standard screen in the target's memory and where the
// picture sits on it.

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

// The picture area of the standard screen in block pixels (two a cell each way).
inline constexpr int kStandardPictureWidth = 2 * (kScreenColumns - kColumnsLeftOfPicture - kColumnsRightOfPicture);
inline constexpr int kStandardPictureHeight = 2 * (kScreenRows - kRowsAbovePicture - kRowsBelowPicture);

static_assert(kStandardPictureWidth == 128 && kStandardPictureHeight == 50);

}  // namespace mikropic
