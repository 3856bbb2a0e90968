/*
 * Converts a picture and draws the resulting tape image as a screen; ScreenView is DrawScreen with
 * the conversion dropped.
 */
#include "app/screen_view.h"

#include "conversion/converter.h"
#include "tape/screen_preview.h"

namespace mikropic {

MemoryPicture ScreenView(const Picture& picture, const ConvertSettings& settings, int scale, const MachineFont* font,
                         StopToken stop, ResizedPictureCache* cache) {
    return DrawScreen(picture, settings, scale, font, stop, cache).screen;
}

DrawnScreen DrawScreen(const Picture& picture, const ConvertSettings& settings, int scale, const MachineFont* font,
                       StopToken stop, ResizedPictureCache* cache) {
    // The request holds its own copy of the settings, so the address replaced below leaves the
    // caller's unchanged.
    ConversionRequest request{.settings = settings, .font = font, .stop = stop, .cache = cache};
    // not = "0": GCC 12 takes that copy for an overlapping one
    request.settings.options.addressText.assign(1, '0');
    DrawnScreen drawn;
    drawn.conversion = Convert(picture, request);
    // With allGlyphs the font is dereferenced, so the caller must give one; otherwise it may be
    // null here.
    drawn.screen =
        RenderScreenPreview(drawn.conversion.tapeImage, scale, settings.allGlyphs ? &font->glyphs() : nullptr,
                            drawn.conversion.grid, Machine(settings.options.machine));
    return drawn;
}

}  // namespace mikropic
