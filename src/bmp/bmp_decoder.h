#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/error.h"
#include "core/picture.h"

namespace mikropic {

// Our own reader of Windows bitmap (BMP) files, without Qt, so that it can be fuzzed and used anywhere.
// It reads the file header, every common info header (OS/2 core 12, OS/2 2.x 16 and 64, Windows 40, 52, 56, 108,
// 124 bytes), 1, 4, 8, 16, 24 and 32 bits per pixel, BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS and
// BI_ALPHABITFIELDS, rows stored bottom-up or top-down. Alpha is ignored.

enum class BitmapEncoding { Rgb, Rle8, Rle4, BitFields };

// Where one colour channel sits in a 16- or 32-bit pixel, and how its values widen to 8 bits.
struct ColourChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::array<std::uint8_t, 256> widened{};  // used when bits <= 8
};

// What the headers of a bitmap say, checked: everything the pixel decoding needs, before any pixel is decoded.
struct BitmapLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    BitmapEncoding encoding = BitmapEncoding::Rgb;
    // Indexed pictures: 2^bits colours (0xRRGGBB); entries beyond the file's colour table are black.
    std::vector<std::uint32_t> palette;
    // 16- and 32-bit pictures: red, green and blue.
    std::array<ColourChannel, 3> channels{};
    std::size_t pixelOffset = 0;
    std::size_t rowBytes = 0;  // uncompressed rows only, padding included
};

// Where decoded colours go (0xFF000000 as extraBits for an opaque QImage in Format_RGB32).
using BitmapTarget = PixelTarget;

struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colours;  // 0xRRGGBB, rows from the top, each row left to right
};

// Reads and checks the headers and the colour table. Throws Error: "Bitmap image is not valid" for a file that
// does not begin with "BM" or whose header is not valid or out of bounds; "Stream read error" for a file that
// ends before the end of its headers or colour table, or (uncompressed only) before the end of its pixel data,
// so that no buffer is allocated for pixels a file cannot hold.
BitmapLayout ReadBitmapLayout(std::span<const std::uint8_t> file);

// Decodes every pixel of a bitmap read by ReadBitmapLayout into a buffer of at least width x height colours.
// Every pixel is written: those an RLE stream never sets take the colour of palette entry 0, as a bitmap whose
// index buffer starts at zero would show them. Throws Error "Stream read error" when the pixel data ends early.
void DecodeBitmapPixels(std::span<const std::uint8_t> file, const BitmapLayout& layout, BitmapTarget target);

// ReadBitmapLayout and DecodeBitmapPixels into a new buffer; "Out of memory" when it cannot be allocated.
DecodedBitmap DecodeBitmap(std::span<const std::uint8_t> file);

}  // namespace mikropic
