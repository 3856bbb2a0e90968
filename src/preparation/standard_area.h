#pragma once

#include "core/character_cell.h"
#include "core/picture_size.h"
#include "preparation/preparation_options.h"

namespace mikropic {

// The geometry of the standard screen's picture area as the preparation fits a picture to it.

// The standard screen's picture area counts block pixels of 3 dots by 5 lines in the normal mode and 3 by 4
// with compressed lines; dots and lines are square.
inline constexpr int kBlockPixelDots = 3;
inline constexpr int kBlockPixelLines = 5;
inline constexpr int kCompressedBlockPixelLines = 4;

// The standard screen's picture area (in block pixels, two a cell each way) in dots for the font's glyphs, its
// cells of 6 dots by the display's row lines: on the Mikrosha's 64 × 25 cells 384 × 250 in the normal display,
// 384 × 200 in the compressed one.
PictureSize StandardDotArea(ScreenMode mode, PictureSize pictureArea);

// The size in block pixels at which the picture, drawn with the target's block pixels, keeps its own aspect
// and fits the standard screen's picture area (128 × 50 on the Mikrosha) as closely as it can, smaller or larger; sides
// rounded half up, never below 1.
PictureSize StandardScreenFitSize(PictureSize picture, PictureSize pictureArea, bool compressLines);

// The part of the picture that, drawn with the target's block pixels over the whole picture area, keeps its
// aspect: the whole height of a picture wider than the area, the whole width of one taller, cut equally on
// both sides (an odd spare pixel goes right or below); the kept side rounded half up, never below 1.
PictureRectangle StandardScreenFillRectangle(PictureSize picture, PictureSize pictureArea, bool compressLines);

// The standard screen's picture area for the options: its pictureArea in block pixels, or StandardDotArea for the
// font's glyphs.
PictureSize StandardCanvas(const PreparationOptions& options);

// The size a fit to the standard screen makes: block pixels, or dots for the font's glyphs.
PictureSize StandardFitSize(PictureSize picture, const PreparationOptions& options);

}  // namespace mikropic
