/*
 * Lets a picture known only by its base class be encoded, through one virtual call.
 */
#include "core/cell_encoder.h"

namespace mikropic {

Bytes Picture::encodeScreenBlock(int width, int height, const ScreenFraming& framing) const {
    // The explicit template argument avoids the non-template overload below, which would call back
    // here without end.
    return EncodeScreenBlock<Picture>(*this, width, height, framing);
}

Bytes EncodeScreenBlock(const Picture& picture, int width, int height, const ScreenFraming& framing) {
    return picture.encodeScreenBlock(width, height, framing);
}

}  // namespace mikropic
