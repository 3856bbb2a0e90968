/*
 * Rounds each side up to an even number, so 5 × 4 becomes 6 × 4, with negative sides giving 0.
 */
#include "screen/cell_grid.h"

namespace mikropic {

WorkingSize WorkingSizeFor(int pictureWidth, int pictureHeight) {
    const auto roundUpToEven = [](int length) { return length <= 0 ? 0 : length + (length % 2); };
    return {roundUpToEven(pictureWidth), roundUpToEven(pictureHeight)};
}

}  // namespace mikropic
