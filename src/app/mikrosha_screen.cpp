#include "app/mikrosha_screen.h"

#include <algorithm>
#include <string>

#include "conversion/conversion_host.h"
#include "conversion/screen_fit.h"
#include "settings/convert_settings.h"
#include "tape/screen_preview.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// The part of an unprepared picture that a standard screen keeps: the fit crops at 128 × 50.
MemoryPicture keptPart(const MemoryPicture& picture, const SaveOptions& options) {
    if (!options.StandardScreen) {
        return picture;
    }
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

}  // namespace

PreparationOptions PreparationFor(const PreparationChoice& choice, const SaveOptions& options) {
    PreparationOptions preparation;
    if (choice.size == SizeChoice::FitScreen) {
        preparation.resize = ResizeMode::StandardScreen;
    }
    switch (choice.method) {
        case MethodChoice::OnlyBlack:
            break;
        case MethodChoice::Threshold:
            preparation.threshold = choice.threshold;
            break;
        case MethodChoice::Atkinson:
            preparation.dither = DitherMethod::Atkinson;
            break;
        case MethodChoice::FloydSteinberg:
            preparation.dither = DitherMethod::FloydSteinberg;
            break;
        case MethodChoice::Ordered:
            preparation.dither = DitherMethod::Ordered;
            break;
    }
    preparation.invert = choice.invert;
    return SetUpPreparation(preparation, options);
}

Bytes TapeImageInMemory(Picture& picture, WorkingSize size, const SaveOptions& options,
                        const DisplayPrograms& programs) {
    SilentConversionHost host;
    return BuildConvertedTapeImage(picture, size, options, programs, host);
}

MemoryPicture MikroshaScreen(const MemoryPicture& picture, const PreparationOptions& preparation,
                             const SaveOptions& options, const DisplayPrograms& programs, int scale) {
    MemoryPicture shown =
        RequestsPreparation(preparation) ? PreparePicture(picture, preparation) : keptPart(picture, options);
    SaveOptions anyAddress = options;
    anyAddress.AddressText.assign(1, '0');  // not "= \"0\"": GCC 12 takes that copy for an overlapping one
    const Bytes image = TapeImageInMemory(shown, WorkingSizeFor(shown.width(), shown.height()), anyAddress, programs);
    return RenderScreenPreview(image, scale);
}

}  // namespace mikropic
