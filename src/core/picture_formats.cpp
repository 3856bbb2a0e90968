#include "core/picture_formats.h"

#include <algorithm>
#include <array>
#include <utility>

namespace mikropic {

namespace {

constexpr std::array<std::pair<std::string_view, PictureFormat>, 9> kExtensions{{
    {"bmp", PictureFormat::Bitmap},
    {"png", PictureFormat::Png},
    {"gif", PictureFormat::Gif},
    {"jpg", PictureFormat::Jpeg},
    {"jpeg", PictureFormat::Jpeg},
    {"pbm", PictureFormat::PortableAnymap},
    {"pgm", PictureFormat::PortableAnymap},
    {"ppm", PictureFormat::PortableAnymap},
    {"pnm", PictureFormat::PortableAnymap},
}};

char lowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

bool equalIgnoringCase(std::string_view text, std::string_view lower) {
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                      [](char a, char b) { return lowerAscii(a) == b; });
}

}  // namespace

std::optional<PictureFormat> PictureFormatFor(std::string_view extension) {
    for (const auto& [name, format] : kExtensions) {
        if (equalIgnoringCase(extension, name)) {
            return format;
        }
    }
    return std::nullopt;
}

std::string UnknownExtensionText(std::string_view extension) {
    return "Unknown picture file extension (." + std::string(extension) + ")";
}

}  // namespace mikropic
