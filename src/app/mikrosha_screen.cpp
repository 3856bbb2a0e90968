#include "app/mikrosha_screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "conversion/conversion_host.h"
#include "conversion/file_system.h"
#include "conversion/screen_fit.h"
#include "tape/screen_preview.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// A file system of one file that lives in memory: what the job writes stays in bytes.
class MemoryFileSystem final : public FileSystem {
  public:
    Bytes bytes;

    int resolveLinks(const std::string& path, std::string& resolved) override {
        resolved = path;
        return 0;
    }
    int status(const std::string&, Status& status) override {
        status = Status{};
        return 0;
    }
    int createNew(const std::string&, Handle& handle) override {
        bytes.clear();
        handle = 1;
        return 0;
    }
    int write(Handle, const char* data, std::size_t size, std::size_t& written) override {
        bytes.insert(bytes.end(), data, data + size);
        written = size;
        return 0;
    }
    int setPermissions(Handle, unsigned) override { return 0; }
    int flush(Handle) override { return 0; }
    int close(Handle) override { return 0; }
    int replace(const std::string&, const std::string&) override { return 0; }
    int remove(const std::string&) override { return 0; }
};

// The window's panel, label, field and box are the window's business: nothing is shown.
class SilentHost final : public ConversionHost {
  public:
    void HideOptionsPanel() override {}
    void ShowPictureSize(int, int) override {}
    void SetAddressText(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
};

constexpr char kInMemoryPath[] = "screen.rkm";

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
    MemoryFileSystem file;
    SilentHost host;
    RunConversionJob(picture, size, options, kInMemoryPath, programs, host, file);
    return file.bytes;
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
