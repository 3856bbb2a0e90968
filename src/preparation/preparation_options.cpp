/*
 * Checks the options of the preparation and answers questions about what they ask for.
 * SetUpPreparation refuses values out of bounds, then fills in the display, border and picture
 * area from the save options; ScreenModeOf reads one of those fields, so it tells the real display
 * only after that call. CroppedPart and RequireSearchable check what depends on a picture's size
 * and so run separately, once that size is known.
 */
#include "preparation/preparation_options.h"

#include <sstream>
#include <string>

#include "core/error.h"
#include "screen/screen_fit.h"

namespace mikropic {

namespace {

// Sharpening counts as tone here. The exact comparisons with 1.0 and 0.0 are enough because those
// are the neutral defaults.
bool asksForTone(const PreparationOptions& options) {
    return options.evenLight || options.autoLevels || options.brightness != 0 || options.contrast != 0 ||
           options.gamma != 1.0 || options.sharpen != 0.0;
}

// The threshold counts by being set, not by its value, so a threshold of 0 still asks for
// luminance.
bool asksForLuminance(const PreparationOptions& options) {
    return asksForTone(options) || options.threshold || options.dither;
}

template <class Number>
void requireWithin(const char* name, Number value, Number lowest, Number highest) {
    // Written as a negated range so that a NaN gamma or sharpening, for which every comparison is
    // false, is refused too.
    if (!(value >= lowest && value <= highest)) {
        std::ostringstream text;
        text << "The " << name << " must be " << lowest << " to " << highest;
        throw Error(text.str());
    }
}

}  // namespace

bool IsOnStandardScreen(const PreparationOptions& options) {
    return options.resize == ResizeMode::StandardScreen || options.resize == ResizeMode::StandardScreenFill;
}

ScreenMode ScreenModeOf(const PreparationOptions& options) {
    return options.compressedLines ? kCompressedScreenMode : kNormalScreenMode;
}

bool SearchesGlyphs(const PreparationOptions& options) {
    // An unset dither compares unequal to Search, so no separate check for it is needed.
    return options.fontGlyphs && options.dither == DitherMethod::Search;
}

PreparationOptions SetUpPreparation(const PreparationOptions& asked, const SaveOptions& save) {
    // The bounds matter to FitInside alone, so the other modes accept whatever they hold.
    if (asked.resize == ResizeMode::FitInside) {
        requireWithin("width of the resize", asked.bounds.width, 1, kLargestResizeSide);
        requireWithin("height of the resize", asked.bounds.height, 1, kLargestResizeSide);
    }
    requireWithin("brightness", asked.brightness, -kToneRange, kToneRange);
    requireWithin("contrast", asked.contrast, -kToneRange, kToneRange);
    requireWithin("gamma", asked.gamma, kLowestGamma, kHighestGamma);
    requireWithin("sharpening", asked.sharpen, 0.0, kLargestSharpen);
    if (asked.glyphThreshold) {
        requireWithin("glyph threshold", *asked.glyphThreshold, 0, kLargestGlyphThreshold);
    }
    if (asked.threshold) {
        requireWithin("threshold", *asked.threshold, 0, kLargestThreshold);
        if (asked.dither) {
            throw Error("The threshold and the dither cannot be used together");
        }
    }
    // These three fields are overwritten whatever the caller put in them; everything else passes
    // through as asked. The crop is not checked here, since that takes the picture's size.
    PreparationOptions options = asked;
    options.compressedLines = ShowsCompressedLines(save);
    options.border = BorderColour(save.border);
    options.pictureArea = Machine(save.machine).pictureArea();
    return options;
}

bool RequestsPreparation(const PreparationOptions& options) {
    // A crop counts even when it covers the whole picture, while fontGlyphs or a glyph threshold
    // alone does not.
    return options.crop || options.resize != ResizeMode::None || asksForLuminance(options) || options.invert;
}

PictureRectangle CroppedPart(PictureSize picture, const PreparationOptions& options) {
    if (!options.crop) {
        return {0, 0, picture.width, picture.height};
    }
    const PictureRectangle& crop = *options.crop;
    // Subtracting the crop's side, already known to be at least 1, avoids the overflow that adding
    // it to a huge offset could cause. In a picture 100 wide, a crop 30 wide may start at 70 but
    // not at 71.
    if (crop.left < 0 || crop.top < 0 || crop.width < 1 || crop.height < 1 || crop.left > picture.width - crop.width ||
        crop.top > picture.height - crop.height) {
        throw Error("The crop " + std::to_string(crop.left) + "," + std::to_string(crop.top) + "," +
                    std::to_string(crop.width) + "x" + std::to_string(crop.height) + " does not lie inside the " +
                    std::to_string(picture.width) + " x " + std::to_string(picture.height) + " picture");
    }
    return crop;
}

bool PreparesGrey(const PreparationOptions& options) {
    return asksForLuminance(options);
}

void RequireSearchable(PictureSize prepared, const PreparationOptions& options) {
    // The product is taken in 64 bits, as two sides of 65535 would overflow an int. Exactly 1024 x
    // 1024 still passes.
    if (options.dither == DitherMethod::Search &&
        std::int64_t{prepared.width} * prepared.height > kLargestSearchPixels) {
        throw Error("The search dither takes pictures of at most " + std::to_string(kLargestSearchPixels) +
                    " pixels, and this one is " + std::to_string(prepared.width) + " x " +
                    std::to_string(prepared.height) + "; resize it first");
    }
}

}  // namespace mikropic
