/*
 * Translates the panel's choices into preparation options and back, and draws the screen a saved
 * picture would give by making its tape image in memory and rendering that. MikroshaScreen has two
 * routes: with a font, FontGlyphCells picks the cell codes and ConvertCells makes the image from
 * them; without one, the picture is prepared or cropped and goes through TapeImageInMemory. Both
 * routes end in RenderScreenPreview, and no state is kept between calls.
 */
#include "app/mikrosha_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "conversion/conversion_host.h"
#include "conversion/conversion_job.h"
#include "screen/screen_fit.h"
#include "glyphs/glyph_matcher.h"
#include "tape/screen_preview.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// The part of an unprepared picture that a standard screen keeps: the fit crops at 128 × 50.
MemoryPicture keptPart(const MemoryPicture& picture, const SaveOptions& options) {
    // Without the standard screen nothing is cropped, and the caller gets a full copy that it may
    // change freely.
    if (!options.StandardScreen) {
        return picture;
    }
    // The smaller of the two sizes is taken for each side separately, so a 200 × 40 picture
    // becomes 128 × 40: it is cut in width but never padded in height.
    const int width = std::min(picture.width(), kStandardPictureWidth);
    const int height = std::min(picture.height(), kStandardPictureHeight);
    MemoryPicture kept(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            kept.setPixel(x, y, picture.pixel(x, y));
        }
    }
    return kept;
}

// The methods that dither, each with the library's dither.
struct DitherChoice {
    MethodChoice method;
    DitherMethod dither;
};
// Read in both directions: PreparationFor looks up the dither by method, ChoiceFor the method by
// dither. A method missing here is passed over silently by both, so a new dithering method needs
// an entry.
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
    // The threshold is set for this method alone; for the others it stays empty, which ChoiceFor
    // reads as no threshold asked for.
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
    preparation.gamma = static_cast<double>(choice.gamma) / kGammaSteps;
    preparation.sharpen = static_cast<double>(choice.sharpen) / kSharpenSteps;
    preparation.invert = choice.invert;
    // The display and the border as the command line sets them up for the same save options.
    return SetUpPreparation(preparation, options);
}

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
    // Runs after the threshold test, so if the options hold both a threshold and a listed dither,
    // the dither decides the method.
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
    // Rounded, not truncated: a slider at 115 gives a gamma of 1.15, and 1.15 * 100 falls just
    // below 115 in floating point, so a plain cast would move the slider to 114.
    choice.gamma = static_cast<int>(std::lround(options.gamma * kGammaSteps));
    choice.sharpen = static_cast<int>(std::lround(options.sharpen * kSharpenSteps));
    return choice;
}

// The picture goes to the job by non-const reference, so a caller that must keep its own unchanged
// passes a copy, as MikroshaScreen does.
Bytes TapeImageInMemory(Picture& picture, WorkingSize size, const SaveOptions& options,
                        const DisplayPrograms& programs) {
    SilentConversionHost host;
    return ConvertPicture(picture, size, options, programs, host);
}

CellCodes FontGlyphCells(const MemoryPicture& picture, const PreparationOptions& preparation,
                         const SaveOptions& options, const MikroshaFont& font, std::stop_token stop) {
    // The search dither leaves the picture grey for the glyph search to dither.
    const GlyphChoice choice = SearchesGlyphs(preparation) ? GlyphChoice::Search : GlyphChoice::Match;
    if (!RequestsPreparation(preparation)) {
        return MatchFontGlyphs(picture, options, font, choice, std::move(stop));
    }
    // Both calls get a copy of the token: the order in which arguments are evaluated is
    // unspecified, so moving it into one could leave the other with an empty token that never
    // stops.
    return MatchFontGlyphs(PreparePicture(picture, preparation, stop), options, font, choice, stop);
}

MemoryPicture MikroshaScreen(const MemoryPicture& picture, const PreparationOptions& preparation,
                             const SaveOptions& options, const DisplayPrograms& programs, int scale,
                             const MikroshaFont* font, std::stop_token stop) {
    SaveOptions anyAddress = options;
    anyAddress.AddressText.assign(1, '0');  // not = "0": GCC 12 takes that copy for an overlapping one
    if (font) {
        const CellCodes cells = FontGlyphCells(picture, preparation, options, *font, std::move(stop));
        SilentConversionHost host;
        const Bytes image = ConvertCells(cells, anyAddress, programs, host);
        return RenderScreenPreview(image, scale, &font->glyphs(), CellGrid{cells.columns, cells.rows});
    }
    // A separate picture, since the conversion needs one it can modify while the caller's is
    // const. Only the preparation can be stopped on this route; the conversion below gets no
    // token.
    MemoryPicture shown = RequestsPreparation(preparation) ? PreparePicture(picture, preparation, std::move(stop))
                                                           : keptPart(picture, options);
    // The working size is taken from the picture after its resize or crop, not from the one passed
    // in.
    const Bytes image = TapeImageInMemory(shown, WorkingSizeFor(shown.width(), shown.height()), anyAddress, programs);
    return RenderScreenPreview(image, scale);
}

}  // namespace mikropic
