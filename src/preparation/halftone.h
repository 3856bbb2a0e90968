#pragma once

#include <optional>
#include <string_view>

#include "core/character_cell.h"
#include "core/memory_picture.h"
#include "core/stop_token.h"
#include "preparation/block_search.h"
#include "preparation/linear_light.h"

namespace mikropic {

// Turning a grey picture into the pure black and white the conversion reads. All of it happens in linear
// light, so that the share of lit pixels in an area is the area's light and the screen keeps the picture's
// tone.

enum class DitherMethod { FloydSteinberg, Atkinson, Ordered, Search };

// The method's name as the user writes it: floyd-steinberg, atkinson, ordered, search.
std::string_view DitherMethodName(DitherMethod method);
// The method of that name, if any.
std::optional<DitherMethod> DitherMethodNamed(std::string_view name);

// Pure black where the sRGB-coded luminance (0..1), on the 0..255 scale and rounded to the nearest whole
// level, is below threshold; white elsewhere (all white for a threshold of 0 or less, all black above 255).
MemoryPicture ApplyThreshold(const GreyPlane& coded, int threshold);
// Whether ApplyThreshold lights a pixel of that coded luminance.
bool IsLitByThreshold(float coded, int threshold);

// Pure black and white that keep the shades of a linear-light picture (0..1), rows top to bottom and each
// left to right.
// - FloydSteinberg and Atkinson diffuse errors: a pixel is lit when its value with the errors received is at
//   least 0.5 and hands the difference to what the screen shows (its value − 0 or − 1) on to the neighbours
//   not yet visited, each its weight's share; shares that fall outside the picture are dropped.
//   Floyd–Steinberg: 7/16 right, 3/16 below left, 5/16 below, 1/16 below right. Atkinson: 1/8 to right, two
//   right, below left, below, below right and two below (a quarter of the error is dropped on purpose).
// - Ordered: lit when the value is at least (m + 0.5) / 16, m the 4 × 4 Bayer matrix entry at
//   (x mod 4, y mod 4).
// - Search: starts from Floyd–Steinberg and then, pass by pass, gives each character cell whichever of the
//   sixteen blocks most lowers the squared difference between the screen and the picture as the eye sees them:
//   the screen drawn line by line as the placement's display mode shows it (the dark lines between rows
//   included), the picture spread evenly over the same lines at the screen's average white, both blurred alike
//   (kEyeDeviationAcross, kEyeDeviationDown). Quarters outside the picture stay as they are and the area around it
//   counts as matching. Stops after a pass that changes nothing or after kSearchPasses passes. Deterministic.
//   A picture wider or taller than kSearchTileSide is searched tile by tile, rows of tiles from the top and
//   each from the left, all passes of a tile before the next; the pixels near a tile that reach its
//   difference count as they stand.
// A stop requested through `stop` (by another thread: a newer request has made the result useless) ends the
// search between rows of cells; what it returns then is unfinished, for the caller to throw away.
MemoryPicture Dither(const GreyPlane& linear, DitherMethod method, const ScreenPlacement& placement = {},
                     StopToken stop = {});
// The same for a plane read row by row: which pixels are lit, row by row. The diffusions hold the rows their
// errors reach and Ordered none; Search holds the whole plane.
std::vector<bool> DitheredBits(int width, int height, const RowSource& linear, DitherMethod method,
                               const ScreenPlacement& placement = {}, StopToken stop = {});

}  // namespace mikropic
