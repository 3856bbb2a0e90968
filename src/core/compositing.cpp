/*
 * Blends one pixel that may be translucent over a background colour, channel by channel, in whole
 * numbers.
 */
#include "core/compositing.h"

namespace mikropic {

Colour CompositeOver(std::uint32_t argb, Colour background) {
    const auto alpha = static_cast<int>(argb >> 24);
    Colour result = 0;
    for (const int shift : {16, 8, 0}) {
        const auto front = static_cast<int>((argb >> shift) & 0xFF);
        const auto back = static_cast<int>((background >> shift) & 0xFF);
        // Both terms are doubled so that adding 255 is a half: alpha 128, front 255, back 0 gives
        // 65535 / 510 = 128.
        const int mixed = (2 * (alpha * front + (kOpaqueAlpha - alpha) * back) + kOpaqueAlpha) / (2 * kOpaqueAlpha);
        result |= static_cast<Colour>(mixed) << shift;
    }
    return result;
}

}  // namespace mikropic
