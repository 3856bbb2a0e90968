#pragma once

#include <cstdint>
#include <optional>

#include "core/character_cell.h"
#include "core/memory_picture.h"
#include "core/picture.h"

namespace mikropic {

// Steps that turn any picture into one the conversion reads well: only pure black is dark to it, and its
// block pixels are not square. Each step returns a new picture and leaves its input unchanged.

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The standard screen's picture area counts block pixels of 3 dots by 5 lines in the normal mode and 3 by 4
// with compressed lines; dots and lines are square.
inline constexpr int kBlockPixelDots = 3;
inline constexpr int kBlockPixelLines = 5;
inline constexpr int kCompressedBlockPixelLines = 4;

// The standard screen's picture area in dots for the font's glyphs, 64 × 25 cells of 6 dots by the display's
// row lines: 384 × 250 in the normal display, 384 × 200 in the compressed one.
PictureSize StandardDotArea(ScreenMode mode);

// Where error diffusion and the ordered pattern split dark from light.
inline constexpr int kMiddleLuminance = 128;

// The colour a pixel shows over the background: argb is 0xAARRGGBB with alpha 0 (transparent) to 255
// (opaque), and each channel becomes (alpha × colour + (255 − alpha) × background) / 255, rounded half up.
// Pictures with transparency are composited so before anything else, since the colour under a transparent
// pixel is hidden and often arbitrary.
Colour CompositeOver(std::uint32_t argb, Colour background);

// Whether every pixel is pure black or pure white already, the only colours the conversion keeps as they are;
// stops at the first that is not. A template so that a final picture type's pixel reads are inlined.
template <typename PictureType>
bool IsBlackAndWhite(const PictureType& picture, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour colour = picture.pixel(x, y);
            if (colour != kBlack && colour != kWhite) {
                return false;
            }
        }
    }
    return true;
}

// The brightness of a colour, 0..255: (299 R + 587 G + 114 B + 500) / 1000, rounded half up.
int Luminance(Colour colour);

// Pure black where the luminance is below threshold (0..255), white elsewhere. Throws Error for a threshold
// outside 0..255.
MemoryPicture ApplyThreshold(const MemoryPicture& picture, int threshold);

enum class DitherMethod { FloydSteinberg, Atkinson, Ordered };

// Pure black and white that keep the picture's shades as patterns, all on luminance, rows top to bottom and
// each left to right. Error diffusion makes a pixel white when its value with the errors received is at least
// 128 and hands its error (value − 0 or value − 255) to neighbours not yet visited, each share the error times
// its weight divided by the total and rounded toward zero; shares that fall outside the picture are dropped.
// Floyd–Steinberg: 7/16 right, 3/16 below left, 5/16 below, 1/16 below right. Atkinson: 1/8 to right, two
// right, below left, below, below right and two below (a quarter of the error is dropped on purpose).
// Ordered: white when luminance ≥ 16 × m + 8, m the 4 × 4 Bayer matrix entry at (x mod 4, y mod 4).
MemoryPicture Dither(const MemoryPicture& picture, DitherMethod method);

// Every colour replaced by its complement: pure black and white swap.
MemoryPicture Invert(const MemoryPicture& picture);

// The largest size that keeps the picture's aspect within bounds, each side rounded half up from the exact
// scale and never below 1. Without upscale the picture never grows; an empty picture stays empty.
PictureSize FitInside(PictureSize picture, PictureSize bounds, bool upscale);

// The size in block pixels at which the picture, drawn with the target's block pixels, keeps its own aspect
// and fits the standard screen's 128 × 50 area; sides rounded half up, never below 1. Without upscale neither
// side grows.
PictureSize StandardScreenFitSize(PictureSize picture, bool compressLines, bool upscale);

// The picture scaled to the size by area averaging: each new pixel is the mean of the source area it covers,
// weighted by the covered fraction of each source pixel, per channel, rounded half up. An empty source or
// size gives an empty picture.
MemoryPicture Resize(const MemoryPicture& picture, PictureSize size);

// A canvas of the given size in one colour with the picture at its centre, offsets rounded down (an odd
// spare pixel goes right and below); parts beyond the canvas are cut off.
MemoryPicture CentreOnCanvas(const MemoryPicture& picture, PictureSize canvas, Colour colour);

enum class ResizeMode {
    None,
    FitInside,       // within PreparationOptions::bounds, keeping the aspect
    StandardScreen,  // to the standard screen's area (block pixels or dots, see fontGlyphs), on the border
};

// Everything asked of the preparation; nothing asked leaves the picture as it is.
struct PreparationOptions {
    ResizeMode resize = ResizeMode::None;
    PictureSize bounds;            // FitInside
    bool upscale = false;          // FitInside and StandardScreen: let the picture grow
    bool compressedLines = false;  // StandardScreen: block pixels of 3 × 4 rather than 3 × 5, rows of 8 lines
    bool fontGlyphs = false;       // StandardScreen: the area in dots (StandardDotArea) for the font's glyphs
    Colour border = kBlack;        // StandardScreen: the colour around the picture
    std::optional<int> threshold;  // 0..255
    std::optional<DitherMethod> dither;
    bool invert = false;
};

bool RequestsPreparation(const PreparationOptions& options);

// The steps in this order: resize, threshold or dither, invert, and for StandardScreen centring on a canvas of
// the area (128 × 50 block pixels, or StandardDotArea for the font's glyphs) in the border colour (last, so
// that the border keeps its colour). Throws Error for a threshold out of range or a resize to more than
// kLargestPicturePixels.
MemoryPicture PreparePicture(const MemoryPicture& picture, const PreparationOptions& options);

}  // namespace mikropic
