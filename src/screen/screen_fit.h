#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/cell_encoder.h"
#include "core/picture.h"
#include "screen/save_options.h"

namespace mikropic {

// The code that fills the border: no quarter lit for black, all four for white.
std::uint8_t FillCode(BorderChoice border);
// The colour painted where the fit extends the picture.
Colour BorderColour(BorderChoice border);

// count copies of one fill code.
Bytes FillRun(std::uint8_t fillCode, int count);

// The four fill runs that place the machine's picture cells (64 × 25 on the Mikrosha) on its standard screen
// (78 × 30) in the border.
ScreenFraming StandardScreenFraming(const MachineDescription& machine, BorderChoice border);

// Resizes the picture in place to the machine's picture area in block pixels (128 × 50 on the Mikrosha;
// cropping at the right and bottom, extending in white), paints the columns from width and the rows from
// height in the border colour, and returns the four fill runs that place the picture cells on the machine's
// standard screen. width and height are the working size before the fit.
ScreenFraming FitStandardScreen(const MachineDescription& machine, Picture& picture, int width, int height,
                                BorderChoice border);

}  // namespace mikropic
