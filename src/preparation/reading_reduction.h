#pragma once

#include "core/jpeg_reading.h"
#include "core/picture_size.h"
#include "preparation/preparation_options.h"

namespace mikropic {

// How many source pixels, each way, every pixel of a resize keeps at least when the picture is read reduced.
inline constexpr int kReducedReadingMargin = 2;

// The largest of 8, 4 and 2 (JPEG's scales of decoding) by which a picture of this size can be read reduced
// while each pixel of the resize the options ask for still covers kReducedReadingMargin source pixels each way,
// or 1: no resize asked, a crop (which counts the picture's own pixels), or none of them keeps enough.
int ReadingReduction(PictureSize picture, const PreparationOptions& options);
// ReadingReduction for these options, as the loaders ask it.
ReadingReductionChooser ReadingReductionFor(const PreparationOptions& options);

}  // namespace mikropic
