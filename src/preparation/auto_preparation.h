#pragma once

#include <optional>
#include <string>

#include "core/memory_picture.h"
#include "preparation/linear_light.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

// The preparation chosen from the picture itself, for a user who knows nothing of dithering.

struct AutoChoice {
    PreparationOptions options;
    // One line on what was chosen, for example "two-tone, levels auto, threshold 97" or "photo, levels auto, dither
    // search".
    std::string description;
};

// The choice, starting from options that SetUpPreparation made; what those ask for explicitly wins:
// - a picture of nothing but pure black and white stays as it is (the asked options unchanged);
// - otherwise the picture is fitted to the standard screen unless another resize is asked; a two-tone picture
//   (TwoToneThreshold finds one after auto levels) gets auto levels and that threshold; text on paper
//   (IsTextOnPaper) gets the light evened out, auto levels and the threshold that best splits its tones then;
//   anything else auto levels and the search dither; unless a threshold or a dither is asked. A photograph's tones are
//   stretched although that moves the screen's light away from the photograph's: at 128 x 50 block pixels a mid-tone
//   photograph kept at its own light is a sparse field of dots the eye does not read as a picture, while stretched
//   its eyes, stripes and edges stand out. It is sharpened by kAutoPhotoSharpen unless a sharpening is asked: edges
//   then survive the coarse blocks.
AutoChoice AutoPreparation(const MemoryPicture& picture, const PreparationOptions& asked = {});
// The same for a picture read in place.
AutoChoice AutoPreparation(PixelRows picture, const PreparationOptions& asked = {});

// The sharpening --auto gives a photograph.
inline constexpr double kAutoPhotoSharpen = 1.0;

// The asked options with the resize the automatic choice makes when none is asked: the standard screen's fit.
PreparationOptions WithAutoResize(const PreparationOptions& asked);

// Whether every pixel is pure black or white.
bool IsBlackAndWhite(const MemoryPicture& picture);
bool IsBlackAndWhite(PixelRows picture);

// How much of the tones' spread the split into two groups at the best threshold explains (the between-group
// share of the variance) before a picture counts as two-tone: a logo, line art, text on paper.
inline constexpr double kTwoToneSeparation = 0.9;

// Text on paper, after EvenOutLight: at least kLeastPaperShare of the picture is paper (within
// kPaperTolerance of the light around it), at least kLeastInkShare is ink (below kInkShade of it), and the
// paper's median light is at least kLeastPaperLight. A photograph keeps most of its shades away from its
// lightest parts or has no light paper; a smooth picture has no ink.
inline constexpr double kLeastPaperShare = 0.5;
inline constexpr double kPaperTolerance = 0.1;
inline constexpr double kLeastInkShare = 0.05;
inline constexpr double kInkShade = 0.75;
inline constexpr double kLeastPaperLight = 0.7;

// Whether a plane of coded luminance is text on paper, by the bounds above.
bool IsTextOnPaper(const GreyPlane& coded);

// For a plane of coded luminance (0..1) whose histogram of 256 levels has two clear modes: the threshold
// (1..255) at the lowest point of the smoothed histogram between them, the middle of that low stretch. None for
// a picture of one mode or of spread tones (a photograph).
std::optional<int> TwoToneThreshold(const GreyPlane& coded);

}  // namespace mikropic
