#pragma once

#include "preparation/picture_preparation.h"
#include "screen/save_options.h"

namespace mikropic {

// The preparation panel's choices, as the user sees them.
// New choices go last: the remembered choices are stored by number.
enum class SizeChoice { AsItIs, FitScreen, FillScreen };
enum class MethodChoice { OnlyBlack, Threshold, Atkinson, FloydSteinberg, Ordered, Search };

// The sliders count the gamma in hundredths and the sharpening in tenths.
inline constexpr int kGammaSteps = 100;
inline constexpr int kSharpenSteps = 10;

struct PreparationChoice {
    SizeChoice size = SizeChoice::AsItIs;
    MethodChoice method = MethodChoice::OnlyBlack;
    int threshold = kMiddleLuminance;
    bool invert = false;
    bool evenLight = false;
    bool autoLevels = false;
    int brightness = 0;
    int contrast = 0;
    int gamma = kGammaSteps;  // in 1/kGammaSteps
    int sharpen = 0;          // in 1/kSharpenSteps
    // Every glyph of the font instead of the block characters (the window offers it once a font is chosen).
    bool allGlyphs = false;
    // With every glyph, how much better than the best block character a letter must match to take a cell
    // (0..kLargestGlyphThreshold; 0, letters wherever they match best, asks for nothing).
    int glyphThreshold = 0;
    bool operator==(const PreparationChoice&) const = default;
};

// The library's options for the choices, set up for the save options (SetUpPreparation): fitting the screen
// follows their compressed lines and border, so that the picture fills the screen the file will show, in block
// pixels or, for every glyph of a font, in dots. The untouched choice asks for nothing.
PreparationOptions PreparationFor(const PreparationChoice& choice, const SaveOptions& options);

// The choices that show the options (those of AutoPreparation) in the panel: the standard screen's fit or fill,
// the tone, the sharpening, the threshold or the dither, the inversion, the glyph threshold.
PreparationChoice ChoiceFor(const PreparationOptions& options);

}  // namespace mikropic
