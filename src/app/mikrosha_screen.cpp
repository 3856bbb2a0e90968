#include "app/mikrosha_screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "conversion/conversion_host.h"
#include "conversion/conversion_job.h"
#include "conversion/screen_fit.h"
#include "tape/screen_preview.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// The window's panel, label, field and box are the window's business: nothing is shown.
class SilentHost final : public ConversionHost {
  public:
    void HideOptionsPanel() override {}
    void ShowPictureSize(int, int) override {}
    void SetAddressText(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
};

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
        preparation.upscale = true;
        preparation.compressedLines = options.StandardScreen && options.Autostart && options.CompressLines;
        preparation.border = BorderColour(options.Border);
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
    return preparation;
}

Bytes TapeImageInMemory(Picture& picture, WorkingSize size, const SaveOptions& options,
                        const DisplayPrograms& programs) {
    SilentHost host;
    return ConvertPicture(picture, size, options, programs, host);
}

MemoryPicture MikroshaScreen(const MemoryPicture& picture, const PreparationOptions& preparation,
                             const SaveOptions& options, const DisplayPrograms& programs, int scale) {
    MemoryPicture shown =
        RequestsPreparation(preparation) ? PreparePicture(picture, preparation) : keptPart(picture, options);
    SaveOptions anyAddress = options;
    anyAddress.AddressText = "0";
    const Bytes image = TapeImageInMemory(shown, WorkingSizeFor(shown.width(), shown.height()), anyAddress, programs);
    return RenderScreenPreview(image, scale);
}

}  // namespace mikropic
