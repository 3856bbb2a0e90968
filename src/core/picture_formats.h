#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mikropic {

// The kinds of picture file the front ends read, chosen by the name's extension alone, whatever the file holds.
enum class PictureFormat {
    Bitmap,          // "bmp": our own decoder
    Png,             // "png"
    Gif,             // "gif"
    Jpeg,            // "jpg", "jpeg"
    PortableAnymap,  // "pbm", "pgm", "ppm", "pnm"
};

// The kind for an extension (the text after the name's last dot), compared without regard to case; none for any
// other extension.
std::optional<PictureFormat> PictureFormatFor(std::string_view extension);

// "Unknown picture file extension (.<extension>)", what the front ends say for a name of no kind they read.
std::string UnknownExtensionText(std::string_view extension);

}  // namespace mikropic
