#pragma once

#include <cstdint>
#include <span>

#include "core/jpeg_reading.h"
#include "core/memory_picture.h"

namespace mikropic {

// Decodes a JPEG file with libjpeg exactly as Qt 6.4's JPEG reader drives it for the picture loader, so that a
// front end without Qt gets the very pixels the command line gets: libjpeg's default output colours (red, green
// and blue from YCbCr or RGB, grey, CMYK from CMYK or YCCK), its accurate integer IDCT and smooth upsampling;
// CMYK read as Adobe stores it (inverted), each colour times K over 255, as Qt reads it; the EXIF orientation
// ignored (the picture as stored, as the loader reads it).
//
// reductionFor, when given, is asked with the picture's width and height; a reduction above 1 decodes the
// picture at 1/reduction of each side and keeps ReducedReadingSide of each. Throws Error: kStreamReadErrorText
// for a file cut short inside its picture data, kBitmapNotValidText for a file libjpeg refuses or a picture,
// as read, beyond the picture bounds (IsWithinPictureBounds), which is refused before it is decoded.
MemoryPicture DecodeJpeg(std::span<const std::uint8_t> file, const ReadingReductionChooser& reductionFor = {});

}  // namespace mikropic
