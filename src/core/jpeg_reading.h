#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

namespace mikropic {

// Asked with a JPEG picture's width and height, answers 1, 2, 4 or 8: the picture is then decoded reduced by
// that much each way while libjpeg decodes it (each block's coefficients scaled down), never at full size.
using ReadingReductionChooser = std::function<int(int width, int height)>;

// A side of a picture read reduced: libjpeg decodes ceil(side / reduction) pixels, of which only those that
// stand for reduction whole pixels of the picture are kept (at least one), so that every front end, whichever
// reader drives libjpeg, keeps exactly the pixels libjpeg made.
constexpr int ReducedReadingSide(int side, int reduction) {
    return std::max(1, side / reduction);
}

// Whether a JPEG file was cut short inside its picture data: its scans end with the end-of-image marker, and a
// scan's own bytes never hold it (a 0xFF there is followed by 0x00), so a file without it after its first
// start-of-scan lost its end. libjpeg only warns and fills in the rest. A file cut before any scan is left to
// the decoder, which refuses it.
bool IsCutInsideJpegScan(std::string_view file);

// While it decodes a progressive JPEG, or one whose components come in separate scans, libjpeg keeps the whole
// picture's coefficients in memory, two bytes for each pixel of each component, whatever the reduction: a frame
// header that claims a huge picture would take gigabytes from a file of a few hundred bytes. More than this is
// refused before decoding; a 12000 x 8000 photograph in three full components takes about half of it.
inline constexpr std::uint64_t kLargestJpegCoefficientBytes = std::uint64_t{1} << 30;

// Whether the picture a JPEG file's frame header claims keeps its coefficients within
// kLargestJpegCoefficientBytes. A file without a readable frame header is left to the decoder, which refuses it.
bool IsWithinJpegDecodingBounds(std::string_view file);

}  // namespace mikropic
