#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/character_cell.h"
#include "core/grey_picture.h"
#include "core/jpeg_reading.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "core/picture_size.h"
#include "core/stop_token.h"
#include "preparation/halftone.h"
#include "screen/save_options.h"

namespace mikropic {

// Steps that turn any picture into one the conversion reads well: only pure black is dark to it, and its
// block pixels are not square. Each step returns a new picture and leaves its input unchanged. Everything but
// the resize of a picture without tone or black-and-white step works on luminance; averaging, dithering and
// the threshold's luminance are in linear light (see linear_light.h), the tone controls on the sRGB codes.

// The standard screen's picture area counts block pixels of 3 dots by 5 lines in the normal mode and 3 by 4
// with compressed lines; dots and lines are square.
inline constexpr int kBlockPixelDots = 3;
inline constexpr int kBlockPixelLines = 5;
inline constexpr int kCompressedBlockPixelLines = 4;

// The standard screen's picture area (in block pixels, two a cell each way) in dots for the font's glyphs, its
// cells of 6 dots by the display's row lines: on the Mikrosha's 64 × 25 cells 384 × 250 in the normal display,
// 384 × 200 in the compressed one.
PictureSize StandardDotArea(ScreenMode mode, PictureSize pictureArea);

// The colour a pixel shows over the background: argb is 0xAARRGGBB with alpha 0 (transparent) to 255
// (opaque), and each channel becomes (alpha × colour + (255 − alpha) × background) / 255, rounded half up.
// Pictures with transparency are composited so before anything else, since the colour under a transparent
// pixel is hidden and often arbitrary.
Colour CompositeOver(std::uint32_t argb, Colour background);

// The alpha of a pixel that hides what lies under it, over which CompositeOver keeps the colour.
inline constexpr int kOpaqueAlpha = 255;

// A picture's alpha, 0 (transparent) to kOpaqueAlpha, one byte a pixel, row by row from the top.
struct AlphaPlane {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
};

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

// Every colour replaced by its complement: pure black and white swap.
MemoryPicture Invert(const MemoryPicture& picture);

// The largest size that keeps the picture's aspect within bounds, each side rounded half up from the exact
// scale and never below 1. Without upscale the picture never grows; an empty picture stays empty.
PictureSize FitInside(PictureSize picture, PictureSize bounds, bool upscale);

// The size in block pixels at which the picture, drawn with the target's block pixels, keeps its own aspect
// and fits the standard screen's picture area (128 × 50 on the Mikrosha) as closely as it can, smaller or larger; sides
// rounded half up, never below 1.
PictureSize StandardScreenFitSize(PictureSize picture, PictureSize pictureArea, bool compressLines);

// The part of the picture that, drawn with the target's block pixels over the whole picture area, keeps its
// aspect: the whole height of a picture wider than the area, the whole width of one taller, cut equally on
// both sides (an odd spare pixel goes right or below); the kept side rounded half up, never below 1.
PictureRectangle StandardScreenFillRectangle(PictureSize picture, PictureSize pictureArea, bool compressLines);

// The picture, or its region, scaled to the size by area averaging in linear light: each new pixel is the
// mean light of the source area it covers, weighted by the covered fraction of each source pixel, per channel,
// as the nearest sRGB code. An empty source, region or size, or a region not inside the picture, gives an empty
// picture.
MemoryPicture Resize(const MemoryPicture& picture, PictureSize size);
MemoryPicture ResizeRegion(const MemoryPicture& picture, PictureRectangle region, PictureSize size);
MemoryPicture ResizeRegion(PixelRows picture, PictureRectangle region, PictureSize size);

// A canvas of the given size in one colour with the picture at its centre, offsets rounded down (an odd
// spare pixel goes right and below); parts beyond the canvas are cut off.
MemoryPicture CentreOnCanvas(const MemoryPicture& picture, PictureSize canvas, Colour colour);

enum class ResizeMode {
    None,
    FitInside,           // within PreparationOptions::bounds, keeping the aspect
    StandardScreen,      // fit to the standard screen's area (block pixels or dots, see fontGlyphs), on the border
    StandardScreenFill,  // cover the whole area, the overflow cut off
};

// The bounds of the options that take numbers.
inline constexpr int kLargestResizeSide = 65535;
inline constexpr int kLargestThreshold = kLargestCode;
// The threshold in the middle of the code scale, where a control for it starts.
inline constexpr int kMiddleLuminance = (kLargestThreshold + 1) / 2;
inline constexpr int kToneRange = 100;  // brightness and contrast: −100 to 100
inline constexpr double kLowestGamma = 0.2;
inline constexpr double kHighestGamma = 5.0;
inline constexpr double kLargestSharpen = 5.0;

// Everything asked of the preparation; nothing asked leaves the picture as it is. The steps run in this
// order: resize, tone (even light, levels, brightness, contrast, gamma), sharpen, threshold or dither, invert, centre.
struct PreparationOptions {
    // The part of the picture used, in the picture's own pixels, cut before the resize; none uses it whole.
    std::optional<PictureRectangle> crop = std::nullopt;
    ResizeMode resize = ResizeMode::None;
    PictureSize bounds;    // FitInside: 1 to kLargestResizeSide each
    bool upscale = false;  // FitInside: let the picture grow
    // Set up from the save options by SetUpPreparation: the display the screen is shown on, the colour
    // around the picture on the standard screen, and that screen's picture area in block pixels (two a cell
    // each way), the machine's.
    bool compressedLines = false;
    Colour border = kBlack;
    PictureSize pictureArea = Machine(kDefaultMachine).pictureArea();
    // StandardScreen and StandardScreenFill: the area in dots (StandardDotArea) for the font's glyphs.
    bool fontGlyphs = false;
    bool evenLight = false;        // each tone against the paper's light around it (EvenOutLight)
    bool autoLevels = false;       // stretch so that the darkest and lightest 0.5 % clip
    int brightness = 0;            // −kToneRange..kToneRange
    int contrast = 0;              // −kToneRange..kToneRange
    double gamma = 1.0;            // kLowestGamma..kHighestGamma
    double sharpen = 0.0;          // 0..kLargestSharpen
    std::optional<int> threshold;  // 0..kLargestThreshold; not with dither
    std::optional<DitherMethod> dither;
    bool invert = false;
};

// The part of a picture of this size the options use: the crop, or the whole picture. Throws Error("The crop
// <X>,<Y>,<W>x<H> does not lie inside the <width> x <height> picture") for a crop not wholly inside it.
PictureRectangle CroppedPart(PictureSize picture, const PreparationOptions& options);

// The standard screen's picture area for the options: its pictureArea in block pixels, or StandardDotArea for the
// font's glyphs.
PictureSize StandardCanvas(const PreparationOptions& options);

// How many source pixels, each way, every pixel of a resize keeps at least when the picture is read reduced.
inline constexpr int kReducedReadingMargin = 2;

// The largest of 8, 4 and 2 (JPEG's scales of decoding) by which a picture of this size can be read reduced
// while each pixel of the resize the options ask for still covers kReducedReadingMargin source pixels each way,
// or 1: no resize asked, a crop (which counts the picture's own pixels), or none of them keeps enough.
int ReadingReduction(PictureSize picture, const PreparationOptions& options);
// ReadingReduction for these options, as the loaders ask it.
ReadingReductionChooser ReadingReductionFor(const PreparationOptions& options);

// The options checked and completed for a conversion with the save options: the display mode and the border
// colour are taken from them. Throws Error, naming the first value out of its bounds (for example "The gamma
// must be 0.2 to 5") or "The threshold and the dither cannot be used together".
PreparationOptions SetUpPreparation(const PreparationOptions& asked, const SaveOptions& save);

bool RequestsPreparation(const PreparationOptions& options);

// The search dither with the font's glyphs: the preparation leaves the picture grey and the glyph search
// (GlyphChoice::Search) does the dithering, glyph by glyph.
bool SearchesGlyphs(const PreparationOptions& options);

// The whole preparation of a picture with set-up options: ResizeForPreparation, then PrepareResized. Throws
// Error for a resize to more than kLargestPicturePixels. A stop requested through `stop` ends the search
// dither early (see Dither): the picture returned then is unfinished, for the caller to throw away.
MemoryPicture PreparePicture(const MemoryPicture& picture, const PreparationOptions& options, StopToken stop = {});

// Whether the preparation makes a picture of greys (or of black and white): options that ask for its luminance.
bool PreparesGrey(const PreparationOptions& options);

// PreparePicture for such options on a picture read in place, in one byte a pixel. Besides the result it holds
// the resized picture, if a resize is asked, and a few rows of floats (the whole picture's for the search dither,
// which RequireSearchable keeps small); throws Error as PreparePicture and RequireSearchable do.
GreyPicture PrepareGreyPicture(PixelRows picture, const PreparationOptions& options, StopToken stop = {});

// The first step alone, the one that reads the whole picture: the resize the options ask for (the picture as
// it is when none). A front end that redoes the preparation as the user moves a control keeps its result and
// calls PrepareResized each time.
MemoryPicture ResizeForPreparation(const MemoryPicture& picture, const PreparationOptions& options);
MemoryPicture ResizeForPreparation(PixelRows picture, const PreparationOptions& options);

// The resize as data: the part of the picture it reads and the size it makes of it, and whether that size is
// refused beyond the picture bounds (a resize asked for) or not (the picture as it is). Its result depends on
// these and the picture alone, so that a front end may keep it while they stay the same.
struct ResizeStep {
    PictureRectangle region;
    PictureSize size;
    bool bounded = false;
    bool operator==(const ResizeStep&) const = default;
};
ResizeStep ResizeStepFor(PictureSize picture, const PreparationOptions& options);
MemoryPicture Resized(PixelRows picture, const ResizeStep& step);
// How much of each pixel of that resize the picture covers (0..1): the mean alpha of the source area the pixel
// covers, each source pixel weighted as Resized weighs it, but averaged as it is, since alpha is a share of the
// area and not a light. An empty plane for a step that does not lie inside the alpha's plane.
GreyPlane ResizedCover(const AlphaPlane& alpha, const ResizeStep& step);

// The picture's sRGB-coded luminance (0..1) after the tone controls and the sharpening the options ask for.
GreyPlane TonedLuminance(const MemoryPicture& resized, const PreparationOptions& options);

// The size of the picture PreparePicture makes of a picture of the given size, known before any of its work.
PictureSize PreparedSize(PictureSize picture, const PreparationOptions& options);

// The most pixels the search dither, of blocks or of glyphs, takes: some eight seconds of the block search. A
// larger picture would take minutes, and the screen it makes holds no more than 65536 cells (262144 pixels)
// anyway; a resize to the standard screen is far within it.
inline constexpr std::int64_t kLargestSearchPixels = std::int64_t{1} << 20;

// Throws Error for options that ask for the search dither on a prepared picture of more than kLargestSearchPixels
// ("The search dither takes pictures of at most 1048576 pixels, and this one is 6000 x 4000; resize it first").
// PrepareResized asks before its first step; a front end asks as soon as it knows the picture's size.
void RequireSearchable(PictureSize prepared, const PreparationOptions& options);

// Every step after the resize, on a picture that ResizeForPreparation made with the same resize options; `stop`
// as for PreparePicture.
MemoryPicture PrepareResized(const MemoryPicture& resized, const PreparationOptions& options, StopToken stop = {});

}  // namespace mikropic
