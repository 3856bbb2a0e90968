#pragma once

#include <cstdint>
#include <optional>

#include "core/character_cell.h"
#include "core/picture.h"
#include "core/picture_size.h"
#include "preparation/halftone.h"
#include "screen/save_options.h"

namespace mikropic {

// What the preparation is asked to do, its bounds and their checks.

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
// The glyph threshold: 0 lets the closest of the font's glyphs win every cell, kLargestGlyphThreshold keeps
// nearly every letter and sign out (see GlyphMatcher).
inline constexpr int kLargestGlyphThreshold = 100;

// Everything asked of the preparation; nothing asked leaves the picture as it is. The steps run in this order:
// crop, resize, tone (even light, levels, brightness, contrast, gamma), sharpen, threshold or dither, invert, centre.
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
    std::optional<int> glyphThreshold;  // fontGlyphs: 0..kLargestGlyphThreshold, none as 0 unless --auto sets it
    bool evenLight = false;             // each tone against the paper's light around it (EvenOutLight)
    bool autoLevels = false;            // stretch so that the darkest and lightest 0.5 % clip
    int brightness = 0;                 // −kToneRange..kToneRange
    int contrast = 0;                   // −kToneRange..kToneRange
    double gamma = 1.0;                 // kLowestGamma..kHighestGamma
    double sharpen = 0.0;               // 0..kLargestSharpen
    std::optional<int> threshold;       // 0..kLargestThreshold; not with dither
    std::optional<DitherMethod> dither;
    bool invert = false;
};

// The options checked and completed for a conversion with the save options: the display mode, the border
// colour and the machine's picture area are taken from them. Throws Error, naming the first value out of its
// bounds (for example "The gamma must be 0.2 to 5") or "The threshold and the dither cannot be used together".
PreparationOptions SetUpPreparation(const PreparationOptions& asked, const SaveOptions& save);

bool RequestsPreparation(const PreparationOptions& options);

// The part of a picture of this size the options use: the crop, or the whole picture. Throws Error("The crop
// <X>,<Y>,<W>x<H> does not lie inside the <width> x <height> picture") for a crop not wholly inside it.
PictureRectangle CroppedPart(PictureSize picture, const PreparationOptions& options);

// The search dither with the font's glyphs: the preparation leaves the picture grey and the glyph search
// (GlyphChoice::Search) does the dithering, glyph by glyph.
bool SearchesGlyphs(const PreparationOptions& options);

// Whether the preparation makes a picture of greys (or of black and white): options that ask for its luminance.
bool PreparesGrey(const PreparationOptions& options);

// The most pixels the search dither, of blocks or of glyphs, takes: some eight seconds of the block search. A
// larger picture would take minutes, and the screen it makes holds no more than 65536 cells (262144 pixels)
// anyway; a resize to the standard screen is far within it.
inline constexpr std::int64_t kLargestSearchPixels = std::int64_t{1} << 20;

// Throws Error for options that ask for the search dither on a prepared picture of more than kLargestSearchPixels
// ("The search dither takes pictures of at most 1048576 pixels, and this one is 6000 x 4000; resize it first").
// PrepareResized asks before its first step; a front end asks as soon as it knows the picture's size.
void RequireSearchable(PictureSize prepared, const PreparationOptions& options);

// Whether the options fit the picture to the standard screen, and the display mode they are set up for.
bool IsOnStandardScreen(const PreparationOptions& options);
ScreenMode ScreenModeOf(const PreparationOptions& options);

}  // namespace mikropic
