#pragma once

#include <vector>

#include "core/character_cell.h"
#include "core/stop_token.h"
#include "preparation/linear_light.h"

namespace mikropic {

// Where the picture's pixels fall on the machine's character cells and how the display draws them: the
// search dither models the screen the user will see.
struct ScreenPlacement {
    ScreenMode mode = kNormalScreenMode;
    bool startsInRightHalf = false;   // the picture's first column is the right half of its cells
    bool startsInBottomHalf = false;  // the picture's first row is the bottom half of its cells
};

// How far the search dither's model of the eye blurs the screen and the picture, as Gaussian deviations in
// block pixels across and down: about three quarters of a character cell each way.
inline constexpr double kEyeDeviationAcross = 1.5;
inline constexpr double kEyeDeviationDown = 1.5;
// The search's passes over the picture at most; it stops sooner when a pass changes nothing.
inline constexpr int kSearchPasses = 12;
// The side, in pixels, of the square tiles the search works on one after another (even: whole cells), so
// that its memory stays that of one tile; the standard screen's 128 × 50 is one tile.
inline constexpr int kSearchTileSide = 256;

// The search dither's search for the sixteen block characters (DitherMethod::Search, see Dither): refines lit, the
// picture's pixels lit row by row (Floyd–Steinberg's choice as the dither calls it), to the blocks that look most
// like the linear-light picture (0..1), tile by tile. A stop requested through `stop` ends the search between rows
// of cells; what it returns then is unfinished.
std::vector<bool> SearchBlocks(const GreyPlane& linear, std::vector<bool> lit, const ScreenPlacement& placement,
                               const StopToken& stop);

}  // namespace mikropic
