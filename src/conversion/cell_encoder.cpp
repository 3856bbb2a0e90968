/*
 * Offers the screen block encoder template to Picture callers as an ordinary function.
 */
#include "conversion/cell_encoder.h"

namespace mikropic {

Bytes EncodeScreenBlock(const Picture& picture, int width, int height, const ScreenFraming& framing) {
    // The explicit <Picture> selects the template; without it the call would choose this very
    // function and recurse.
    return EncodeScreenBlock<Picture>(picture, width, height, framing);
}

}  // namespace mikropic
