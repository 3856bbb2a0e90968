#pragma once

#include "core/memory_picture.h"

namespace mikropic::test_support {

// A photo-like picture: a diagonal ramp of greys with a dark square.
inline MemoryPicture Ramp(int width, int height) {
    MemoryPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool square = x > width / 3 && x < width / 2 && y > height / 3 && y < height / 2;
            const auto grey = static_cast<Colour>(square ? 20 : 255 * (x + y) / (width + height));
            picture.setPixel(x, y, grey * 0x010101);
        }
    }
    return picture;
}

}  // namespace mikropic::test_support
