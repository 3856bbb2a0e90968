#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Writes Windows bitmap files of every variant the decoder reads, and faulty ones, for tests and fuzz seeds.
// Nothing here checks what it is asked to write: a test that wants planes 0 or a header size of 41 gets it.
namespace mikropic::test_support {

// The info header's compression values.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::uint32_t kBiBitFields = 3;
inline constexpr std::uint32_t kBiAlphaBitFields = 6;

struct BmpSpec {
    // 12 (OS/2 core), 16 and 64 (OS/2 2.x), 40, 52, 56, 108 or 124 (Windows); any other value is written as is,
    // with a header of that many bytes.
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: rows stored top-down
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = kBiRgb;
    // 0xRRGGBB entries: 3-byte triples after a 12-byte header, 4-byte quads after any other.
    std::vector<std::uint32_t> palette;
    std::uint32_t coloursUsed = 0;  // written as biClrUsed, whatever the palette holds
    // Red, green, blue, alpha: written after a 40-byte header for BI_BITFIELDS (three) and BI_ALPHABITFIELDS
    // (four), and inside Windows headers of 52 bytes and more (alpha from 56).
    std::array<std::uint32_t, 4> masks{};
    // bfOffBits; by default where the pixel data begins, right after the colour table. A value given here is only
    // written into the field: the data still follows the colour table.
    std::optional<std::uint32_t> pixelOffset;
    char magic[2] = {'B', 'M'};
};

// A layout with this header, size, depth and compression, everything else as BmpSpec says.
BmpSpec HeaderOf(std::uint32_t headerSize, int width, int height, int bitsPerPixel, std::uint32_t compression = kBiRgb);

// The whole file: file header, info header, masks, colour table, then pixelData as given.
std::vector<std::uint8_t> WriteBmp(const BmpSpec& layout, std::span<const std::uint8_t> pixelData);

// Uncompressed pixel data: values (palette indices, or raw 16-, 24- or 32-bit pixels, little-endian) for rows
// from the top, packed at bitsPerPixel with the leftmost pixel in the high bits of a byte, rows padded to
// 4 bytes and stored bottom-up unless topDown.
std::vector<std::uint8_t> PackPixels(int width, int height, int bitsPerPixel, std::span<const std::uint32_t> values,
                                     bool topDown = false);

// RLE8 and RLE4 streams of palette indices for rows from the top: encoded runs for repeats, absolute runs for
// the rest, an end-of-line escape after every row but the last and an end-of-bitmap escape after it.
std::vector<std::uint8_t> EncodeRle8(int width, int height, std::span<const std::uint8_t> indices);
std::vector<std::uint8_t> EncodeRle4(int width, int height, std::span<const std::uint8_t> indices);

// A complete bitmap of each common kind holding the given indices or colours, for seeds and round trips.
std::vector<std::uint8_t> WriteIndexedBmp(int width, int height, int bitsPerPixel,
                                          std::span<const std::uint32_t> palette, std::span<const std::uint8_t> indices,
                                          std::uint32_t headerSize = 40);
std::vector<std::uint8_t> WriteRgb24Bmp(int width, int height, std::span<const std::uint32_t> colours,
                                        bool topDown = false);

}  // namespace mikropic::test_support
