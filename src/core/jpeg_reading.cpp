#include "core/jpeg_reading.h"

#include <cstddef>

namespace mikropic {

namespace {

constexpr unsigned char kMarkerStart = 0xFF;
constexpr std::uint64_t kBytesPerCoefficient = 2;

unsigned byteAt(std::string_view file, std::size_t at) {
    return static_cast<unsigned char>(file[at]);
}

unsigned bigEndian16At(std::string_view file, std::size_t at) {
    return byteAt(file, at) << 8 | byteAt(file, at + 1);
}

// SOF0 to SOF15, which are not DHT (C4), JPG (C8) or DAC (CC).
bool isFrameMarker(unsigned code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// SOI, EOI, RST0 to RST7 and TEM stand alone, without a length.
bool standsAlone(unsigned code) {
    return (code >= 0xD0 && code <= 0xD9) || code == 0x01;
}

}  // namespace

bool IsCutInsideJpegScan(std::string_view file) {
    const std::size_t scan = file.find("\xFF\xDA");
    return scan != std::string_view::npos && file.find("\xFF\xD9", scan + 2) == std::string_view::npos;
}

bool IsWithinJpegDecodingBounds(std::string_view file) {
    // A frame header: marker, length, precision, height, width, number of components.
    constexpr std::size_t kFrameHeaderBytes = 10;
    std::size_t at = 0;
    while (at + 4 <= file.size() && byteAt(file, at) == kMarkerStart) {
        const unsigned code = byteAt(file, at + 1);
        if (code == kMarkerStart) {
            ++at;  // a fill byte before a marker
        } else if (standsAlone(code)) {
            at += 2;
        } else if (isFrameMarker(code)) {
            if (at + kFrameHeaderBytes > file.size()) {
                return true;
            }
            const std::uint64_t height = bigEndian16At(file, at + 5);
            const std::uint64_t width = bigEndian16At(file, at + 7);
            const std::uint64_t components = byteAt(file, at + 9);
            return width * height * components * kBytesPerCoefficient <= kLargestJpegCoefficientBytes;
        } else {
            at += 2 + bigEndian16At(file, at + 2);
        }
    }
    return true;
}

}  // namespace mikropic
