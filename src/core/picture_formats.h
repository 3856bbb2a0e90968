#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mikropic {

// The kinds of picture file the front ends read.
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

// The extensions (in lower case, without the dot) that name the kind, as PictureFormatFor reads them.
std::vector<std::string_view> PictureExtensions(PictureFormat format);

// How many of a file's first bytes PictureFormatOfContent looks at, at most.
inline constexpr std::size_t kPictureSignatureLength = 8;

// The kind a file's first bytes show, whatever the file is called: "BM" a bitmap; PNG's, GIF's (87a and 89a)
// and JPEG's signatures; "P1" to "P6" followed by a blank a portable anymap. None for any other content.
std::optional<PictureFormat> PictureFormatOfContent(std::string_view firstBytes);

// The kind a file is read as: the one its content shows, else the one its extension names.
std::optional<PictureFormat> PictureFormatOfFile(std::string_view firstBytes, std::string_view extension);

// "Unknown picture file extension (.<extension>)", what the front ends say for a name of no kind they read.
std::string UnknownExtensionText(std::string_view extension);

}  // namespace mikropic
