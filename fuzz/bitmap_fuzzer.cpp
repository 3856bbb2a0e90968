// Any bytes as a ".bmp" file through the picture loader: either a picture within the size bounds whose every
// pixel is opaque, or one of the loader's own texts. Never a crash, a hang or an allocation of gigabytes.
#include <unistd.h>

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "bmp/bmp_decoder.h"
#include "core/error.h"
#include "core/picture.h"
#include "picture/picture_loader.h"

namespace {

const std::string& PicturePath() {
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("mikropic-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "fuzz.bmp").string();
    }();
    return path;
}

void CheckPicture(const QImage& image) {
    if (image.format() != QImage::Format_RGB32 || image.width() > mikropic::kLargestPictureSide ||
        image.height() > mikropic::kLargestPictureSide ||
        static_cast<std::int64_t>(image.width()) * image.height() > mikropic::kLargestPicturePixels) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<std::string> loaderTexts = {mikropic::kBitmapNotValidText, mikropic::kStreamReadErrorText,
                                                      mikropic::kOutOfMemoryText};
    {
        std::ofstream file(PicturePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        CheckPicture(mikropic::LoadPicture(QString::fromStdString(PicturePath())));
    } catch (const mikropic::Error& error) {
        if (loaderTexts.count(error.what()) == 0 &&
            !std::string_view(error.what()).starts_with(mikropic::kPictureTooLargeStart)) {
            std::abort();
        }
    }
    return 0;
}
