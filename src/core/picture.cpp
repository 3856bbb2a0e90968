/*
 * Turns a picture size that breaks the bounds into the error text the user sees; a size within
 * them passes silently.
 */
#include "core/picture.h"

#include <string>

#include "core/error.h"

namespace mikropic {

void RequirePictureBounds(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        throw Error(kBitmapNotValidText);
    }
    if (!IsWithinPictureBounds(width, height)) {
        // A long side is named first: 40000 x 40000 breaks both bounds and is reported as "32768
        // on a side".
        const bool sideTooLong = width > kLargestPictureSide || height > kLargestPictureSide;
        throw Error(kPictureTooLargeStart + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, more than " +
                    (sideTooLong ? std::to_string(kLargestPictureSide) + " on a side"
                                 : std::to_string(kLargestPicturePixels) + " in all"));
    }
}

}  // namespace mikropic
