/*
 * Decides the kind of a picture file from its first bytes and, failing that, from its extension.
 * Both lookups walk constant tables; the portable anymaps, whose signature is a pattern and not
 * fixed bytes, are tested by a function after the table. Nothing here keeps state or opens a file:
 * the caller passes in the bytes and the extension without its dot.
 */
#include "core/picture_formats.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace mikropic {

namespace {

// Names must be in lower case, since equalIgnoringCase folds only the other text.
// PictureExtensions returns the names of a kind in this order.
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

struct Signature {
    std::string_view firstBytes;
    PictureFormat format;
};

// Each view ends at the literal's first zero byte, so a signature that contains one would be cut
// short here.
constexpr Signature kSignatures[] = {
    {"BM", PictureFormat::Bitmap},  {"\x89PNG\r\n\x1A\n", PictureFormat::Png}, {"GIF87a", PictureFormat::Gif},
    {"GIF89a", PictureFormat::Gif}, {"\xFF\xD8\xFF", PictureFormat::Jpeg},
};

// A longer signature could never match for a caller that passes only kPictureSignatureLength
// bytes.
static_assert(std::all_of(std::begin(kSignatures), std::end(kSignatures),
                          [](const Signature& signature) {
                              return signature.firstBytes.size() <= kPictureSignatureLength;
                          }),
              "kPictureSignatureLength covers every signature");

// A blank as Latin-1 counts it, the no-break space and the next-line character among them.
bool isLatin1Blank(char character) {
    // Where char is signed, 0x85 and 0xA0 would be negative and match neither comparison without
    // this cast.
    const auto code = static_cast<unsigned char>(character);
    return code == ' ' || (code >= '\t' && code <= '\r') || code == 0x85 || code == 0xA0;
}

bool isPortableAnymap(std::string_view content) {
    return content.size() >= 3 && content[0] == 'P' && content[1] >= '1' && content[1] <= '6' &&
           isLatin1Blank(content[2]);
}

char lowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

bool equalIgnoringCase(std::string_view text, std::string_view lower) {
    // With both ends given, texts of different length are unequal, so "jp" does not match "jpg".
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

std::vector<std::string_view> PictureExtensions(PictureFormat format) {
    std::vector<std::string_view> extensions;
    for (const auto& [name, named] : kExtensions) {
        if (named == format) {
            extensions.push_back(name);
        }
    }
    return extensions;
}

std::optional<PictureFormat> PictureFormatOfContent(std::string_view firstBytes) {
    for (const Signature& signature : kSignatures) {
        // Content shorter than a signature does not match it, so an empty file falls through to no
        // kind.
        if (firstBytes.starts_with(signature.firstBytes)) {
            return signature.format;
        }
    }
    if (isPortableAnymap(firstBytes)) {
        return PictureFormat::PortableAnymap;
    }
    return std::nullopt;
}

std::optional<PictureFormat> PictureFormatOfFile(std::string_view firstBytes, std::string_view extension) {
    const std::optional<PictureFormat> shown = PictureFormatOfContent(firstBytes);
    // A PNG file named "photo.jpg" is therefore read as a PNG.
    return shown ? shown : PictureFormatFor(extension);
}

std::string UnknownExtensionText(std::string_view extension) {
    return "Unknown picture file extension (." + std::string(extension) + ")";
}

}  // namespace mikropic
