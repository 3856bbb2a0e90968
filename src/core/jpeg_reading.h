#pragma once

#include <algorithm>
#include <functional>

namespace mikropic {

// Asked with a JPEG picture's width and height, answers 1, 2, 4 or 8: the picture is then decoded reduced by
// that much each way while libjpeg decodes it (each block's coefficients scaled down), never at full size.
using ReadingReductionChooser = std::function<int(int width, int height)>;

// A side of a picture read reduced: libjpeg decodes ceil(side / reduction) pixels, of which only those that
// stand for reduction whole pixels of the picture are kept (at least one), exactly as libjpeg made them.
constexpr int ReducedReadingSide(int side, int reduction) {
    return std::max(1, side / reduction);
}

}  // namespace mikropic
