#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace mikropic {

struct ScreenFraming;

// A colour as the conversion sees it: 0xRRGGBB, pure black 0, white 0xFFFFFF.
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
// What a read outside the picture gives: not black, so such a pixel is lit.
inline constexpr Colour kInvalidColour = 0xFFFFFFFF;

// Bounds on every picture that is read, made or drawn. A compressed file of a few bytes may claim any size, so
// the size itself is bounded: 32768 pixels on a side and 2^26 pixels in all (8192 x 8192, 256 MiB as 32-bit
// colours) are far beyond any picture worth turning into a 64 x 25 cell screen, yet a picture of that size still
// loads. A larger bound lets a 200-byte file make every reader of it allocate and fill a gigabyte.
inline constexpr std::int64_t kLargestPictureSide = 32768;
inline constexpr std::int64_t kLargestPicturePixels = std::int64_t{1} << 26;

// The largest picture file read: twice what the largest picture takes in 32-bit colours, so that no reader of a
// picture, mapped or loaded, takes more than this from a file.
inline constexpr std::uint64_t kLargestPictureFile = std::uint64_t{1} << 29;

// Whether a width x height picture has pixels and lies within those bounds.
constexpr bool IsWithinPictureBounds(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kLargestPictureSide && height <= kLargestPictureSide &&
           width * height <= kLargestPicturePixels;
}

// How the refusal of a picture past the bounds begins; its size and the bound follow.
inline constexpr char kPictureTooLargeStart[] = "The picture is too large: ";

// Refuses a picture size that no reader takes: Error(kBitmapNotValidText) for one without pixels, and for one
// past the bounds "The picture is too large: <W> x <H> pixels, more than 32768 on a side" (or "67108864 in
// all"), since its file may be a perfectly good picture.
void RequirePictureBounds(std::int64_t width, std::int64_t height);

// Where a decoder writes a picture's pixels: row y starts at pixels + y × rowStride, each pixel 0xRRGGBB with
// extraBits set (the alpha byte of the picture type that owns the memory).
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    std::size_t rowStride = 0;
    std::uint32_t extraBits = 0;
};

// A picture's pixels where they lie in memory, 32 bits each (the colour in the low 24), row by row from the top:
// the steps that read every pixel of a large picture read it in place, without a copy.
struct PixelRows {
    int width = 0;
    int height = 0;
    const std::uint32_t* first = nullptr;
    std::size_t stride = 0;  // from one row's first pixel to the next's

    const std::uint32_t* row(int y) const { return first + static_cast<std::size_t>(y) * stride; }
};

// The picture the conversion reads and, for the standard screen, resizes and paints.
// Coordinates are column x from the left, row y from the top, never negative.
class Picture {
  public:
    virtual ~Picture() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // The colour at (x, y), or kInvalidColour for any position outside the picture.
    virtual Colour pixel(int x, int y) const = 0;
    // Change the width, keeping the height and the top-left content; added pixels are white.
    virtual void setWidth(int width) = 0;
    // Change the height, keeping the width and the top-left content; added pixels are white.
    virtual void setHeight(int height) = 0;
    // Set the colour at (x, y); a position outside the picture is ignored.
    virtual void setPixel(int x, int y, Colour colour) = 0;

    // The pixels where they lie in memory as 32-bit words, for the steps that read a large picture in place;
    // none for a picture kept otherwise (read from its file, or one byte a pixel).
    virtual std::optional<PixelRows> pixelsInMemory() const { return std::nullopt; }

    // The cell encoder run over this picture (see EncodeScreenBlock). A final picture type overrides it with
    // EncodeScreenBlock on itself, so that its pixel reads are inlined instead of one virtual call each.
    virtual std::string encodeScreenBlock(int width, int height, const ScreenFraming& framing) const;
};

}  // namespace mikropic
