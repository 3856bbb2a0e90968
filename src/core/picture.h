#pragma once

#include <cstdint>
#include <string>

namespace mikropic {

struct ScreenFraming;

// A colour as the conversion sees it: 0xRRGGBB, pure black 0, white 0xFFFFFF.
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
// What a read outside the picture gives: not black, so such a pixel is lit.
inline constexpr Colour kInvalidColour = 0xFFFFFFFF;

// The picture the conversion reads and, for the standard screen, resizes and paints.
// Coordinates are column x from the left, row y from the top, never negative.
class Picture {
  public:
    virtual ~Picture() = default;

    // The colour at (x, y), or kInvalidColour for any position outside the picture.
    virtual Colour pixel(int x, int y) const = 0;
    // Change the width, keeping the height and the top-left content; added pixels are white.
    virtual void setWidth(int width) = 0;
    // Change the height, keeping the width and the top-left content; added pixels are white.
    virtual void setHeight(int height) = 0;
    // Set the colour at (x, y); a position outside the picture is ignored.
    virtual void setPixel(int x, int y, Colour colour) = 0;

    // The cell encoder run over this picture (see EncodeScreenBlock). A final picture type overrides it with
    // EncodeScreenBlock on itself, so that its pixel reads are inlined instead of one virtual call each.
    virtual std::string encodeScreenBlock(int width, int height, const ScreenFraming& framing) const;
};

}  // namespace mikropic
