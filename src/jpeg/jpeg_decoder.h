#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/jpeg_reading.h"
#include "core/memory_picture.h"
#include "core/picture.h"

namespace mikropic {

// While it decodes a progressive JPEG, or one whose components come in separate scans, libjpeg keeps the whole
// picture's coefficients in memory, two bytes for each pixel of each component, whatever the reduction: a frame
// header that claims a huge picture would take gigabytes from a file of a few hundred bytes. A frame that would
// take more than this is refused before decoding; a 12000 x 8000 photograph in three full components takes about
// half of it.
inline constexpr std::uint64_t kLargestJpegCoefficientBytes = std::uint64_t{1} << 30;

// Whether a frame of that many pixels and components keeps its coefficients within kLargestJpegCoefficientBytes.
constexpr bool IsWithinJpegDecodingBounds(std::uint64_t width, std::uint64_t height, std::uint64_t components) {
    constexpr std::uint64_t kBytesPerCoefficient = 2;
    return width * height * components * kBytesPerCoefficient <= kLargestJpegCoefficientBytes;
}

// Asked with the size of the picture as it will be read, gives the memory to decode it into (at least
// width × height pixels); called once, after the file's header has been checked and before any pixel is decoded.
using PixelTargetFor = std::function<PixelTarget(int width, int height)>;

// Decodes a JPEG file with libjpeg as Qt 6's JPEG reader drives it, so that every front end gets the pixels Qt's
// reader would give: libjpeg's default output colours (red, green and blue from YCbCr or RGB, grey, CMYK from
// CMYK or YCCK), its accurate integer IDCT and smooth upsampling; CMYK read as Adobe stores it (inverted), each
// colour times K over 255; the EXIF orientation ignored (the picture as stored).
//
// reductionFor, when given, is asked with the picture's width and height; a reduction above 1 decodes the
// picture at 1/reduction of each side and keeps ReducedReadingSide of each. The frame is taken from libjpeg's own
// reading of the header, wherever stray bytes or odd segments put it. Throws Error: kStreamReadErrorText for a
// file that ends before its picture data does (libjpeg's own premature-end warning, wherever a thumbnail or a
// comment holds markers of its own); kBitmapNotValidText for a file libjpeg refuses, a frame beyond
// IsWithinJpegDecodingBounds or a picture, as read, beyond IsWithinPictureBounds, both refused before decoding.
void DecodeJpegInto(std::span<const std::uint8_t> file, const ReadingReductionChooser& reductionFor,
                    const PixelTargetFor& targetFor);

// DecodeJpegInto a picture of its own.
MemoryPicture DecodeJpeg(std::span<const std::uint8_t> file, const ReadingReductionChooser& reductionFor = {});

}  // namespace mikropic
