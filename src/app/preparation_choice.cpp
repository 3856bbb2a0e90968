/*
 * Translates between the panel's choices, kept as whole slider steps and a single method, and the
 * library's preparation options. PreparationFor fills the options and lets SetUpPreparation
 * complete them for the save options; ChoiceFor reads options back into choices. Both look the
 * dithers up in one table, so the two directions agree.
 */
#include "app/preparation_choice.h"

#include <array>
#include <cmath>

namespace mikropic {

namespace {

// The methods that dither, each with the library's dither.
struct DitherChoice {
    MethodChoice method;
    DitherMethod dither;
};
// A method without a row here sets no dither. A new dithering method needs its row, or both
// directions pass over it silently.
constexpr std::array kDitherChoices = {DitherChoice{MethodChoice::Atkinson, DitherMethod::Atkinson},
                                       DitherChoice{MethodChoice::FloydSteinberg, DitherMethod::FloydSteinberg},
                                       DitherChoice{MethodChoice::Ordered, DitherMethod::Ordered},
                                       DitherChoice{MethodChoice::Search, DitherMethod::Search}};

}  // namespace

PreparationOptions PreparationFor(const PreparationChoice& choice, const SaveOptions& options) {
    PreparationOptions preparation;
    if (choice.size != SizeChoice::AsItIs) {
        preparation.resize =
            choice.size == SizeChoice::FillScreen ? ResizeMode::StandardScreenFill : ResizeMode::StandardScreen;
        preparation.upscale = true;
    }
    preparation.fontGlyphs = choice.allGlyphs;
    // Zero means no glyph threshold was chosen: the option stays unset, and ChoiceFor turns an
    // unset one back into 0.
    if (choice.allGlyphs && choice.glyphThreshold > 0) {
        preparation.glyphThreshold = choice.glyphThreshold;
    }
    if (choice.method == MethodChoice::Threshold) {
        preparation.threshold = choice.threshold;
    }
    for (const DitherChoice& each : kDitherChoices) {
        if (each.method == choice.method) {
            preparation.dither = each.dither;
        }
    }
    preparation.evenLight = choice.evenLight;
    preparation.autoLevels = choice.autoLevels;
    preparation.brightness = choice.brightness;
    preparation.contrast = choice.contrast;
    // A slider at 145 gives a gamma of 1.45; a sharpening of 15 gives 1.5.
    preparation.gamma = static_cast<double>(choice.gamma) / kGammaSteps;
    preparation.sharpen = static_cast<double>(choice.sharpen) / kSharpenSteps;
    preparation.invert = choice.invert;
    // The display and the border as the command line sets them up for the same save options.
    return SetUpPreparation(preparation, options);
}

// The glyph choice is not read back from fontGlyphs, so a caller that needs allGlyphs sets it on
// the result.
PreparationChoice ChoiceFor(const PreparationOptions& options) {
    PreparationChoice choice;
    if (options.resize == ResizeMode::StandardScreen) {
        choice.size = SizeChoice::FitScreen;
    } else if (options.resize == ResizeMode::StandardScreenFill) {
        choice.size = SizeChoice::FillScreen;
    }
    if (options.threshold) {
        choice.method = MethodChoice::Threshold;
        choice.threshold = *options.threshold;
    }
    // Runs after the threshold, so a matching dither decides the method when both are set; the
    // threshold's number is still kept.
    for (const DitherChoice& each : kDitherChoices) {
        if (options.dither == each.dither) {
            choice.method = each.method;
        }
    }
    choice.invert = options.invert;
    choice.evenLight = options.evenLight;
    choice.autoLevels = options.autoLevels;
    choice.brightness = options.brightness;
    choice.contrast = options.contrast;
    // Rounded, not cut: 1.15 * 100 falls just below 115 in floating point, and a cut would move
    // the slider to 114.
    choice.gamma = static_cast<int>(std::lround(options.gamma * kGammaSteps));
    choice.sharpen = static_cast<int>(std::lround(options.sharpen * kSharpenSteps));
    choice.glyphThreshold = options.glyphThreshold.value_or(0);
    return choice;
}

}  // namespace mikropic
