// Writes the seed corpus of the bitmap fuzzer: one small valid bitmap of every variant the decoder reads.
// Usage: make_bitmap_seeds FOLDER
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bmp/bmp_writer.h"

namespace {

using mikropic::test_support::BmpSpec;
using mikropic::test_support::HeaderOf;
using mikropic::test_support::kBiRle4;
using mikropic::test_support::kBiRle8;

// Builds 33 bitmaps of 7 x 5 pixels in memory, then writes each to the folder under its own name.
// The helpers pair a header layout with pixels computed from the pixel's number, so no random
// source is involved. The odd width matters for row padding: at 24 bits a row takes 21 bytes,
// which the format pads to 24.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// The remainder keeps each index below the palette size, so colours must be from 1 to 256. Adding
// the row number shifts the pattern from row to row: with 16 colours, pixel 8 (second row, second
// column) gets (40 + 1) % 16 = 9.
std::vector<std::uint8_t> Indices(int colours) {
    std::vector<std::uint8_t> indices;
    for (int k = 0; k < kWidth * kHeight; ++k) {
        indices.push_back(static_cast<std::uint8_t>((k * 5 + k / kWidth) % colours));
    }
    return indices;
}

std::vector<std::uint32_t> Palette(int colours) {
    std::vector<std::uint32_t> palette;
    for (int k = 0; k < colours; ++k) {
        // The multiplier is odd, so entries stay distinct after the cut to 24 bits; entry 0 is
        // black and entry 9 is 0x192833.
        palette.push_back(static_cast<std::uint32_t>(k * 0x1F3D5B) & 0xFFFFFF);
    }
    return palette;
}

// A spread with a small number in each field makes all the fields grow with k. The largest k is
// 34, which gives 0x8C62 for 0x0421 and 0x66AAEE for 0x030507, so the values fit 16 and 24 bits.
std::vector<std::uint32_t> RawPixels(std::uint32_t spread) {
    std::vector<std::uint32_t> values;
    for (int k = 0; k < kWidth * kHeight; ++k) {
        values.push_back(static_cast<std::uint32_t>(k) * spread);
    }
    return values;
}

// Four-bit indices end at 15, so both depths use the same 16 colours and the same indices, and
// differ only in header and encoding.
std::vector<std::uint8_t> Rle(bool fourBit) {
    BmpSpec layout = HeaderOf(40, kWidth, kHeight, fourBit ? 4 : 8, fourBit ? kBiRle4 : kBiRle8);
    layout.palette = Palette(16);
    const std::vector<std::uint8_t> indices = Indices(16);
    return mikropic::test_support::WriteBmp(layout, fourBit
                                                        ? mikropic::test_support::EncodeRle4(kWidth, kHeight, indices)
                                                        : mikropic::test_support::EncodeRle8(kWidth, kHeight, indices));
}

// The masks stand in the order red, green, blue, alpha. They alter how a value is read, not the
// value: under the 565 masks pixel 1, 0x0421, is red 0, green 33, blue 1.
std::vector<std::uint8_t> BitFields(int bits, std::array<std::uint32_t, 4> masks, std::uint32_t headerSize,
                                    std::uint32_t compression) {
    BmpSpec layout = HeaderOf(headerSize, kWidth, kHeight, bits, compression);
    layout.masks = masks;
    return mikropic::test_support::WriteBmp(
        layout, mikropic::test_support::PackPixels(kWidth, kHeight, bits, RawPixels(bits == 16 ? 0x0421 : 0x030507)));
}

// A negative height in the header marks rows stored from the top, so topDown must reach PackPixels
// as well, or the rows would contradict the header.
std::vector<std::uint8_t> Raw(int bits, bool topDown) {
    const BmpSpec layout = HeaderOf(40, kWidth, topDown ? -kHeight : kHeight, bits);
    return mikropic::test_support::WriteBmp(
        layout,
        mikropic::test_support::PackPixels(kWidth, kHeight, bits, RawPixels(bits == 16 ? 0x0421 : 0x030507), topDown));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_bitmap_seeds FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    for (const int bits : {1, 4, 8}) {
        // Each depth is paired with each header size, 24 files in all, with a full palette of 2,
        // 16 or 256 colours.
        for (const std::uint32_t header : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
            const int colours = 1 << bits;
            seeds.emplace_back("indexed" + std::to_string(bits) + "_header" + std::to_string(header),
                               mikropic::test_support::WriteIndexedBmp(kWidth, kHeight, bits, Palette(colours),
                                                                       Indices(colours), header));
        }
    }
    seeds.emplace_back("rle8", Rle(false));
    seeds.emplace_back("rle4", Rle(true));
    seeds.emplace_back("rgb555", Raw(16, false));
    seeds.emplace_back("rgb24", Raw(24, false));
    seeds.emplace_back("rgb24_top_down", Raw(24, true));
    seeds.emplace_back("rgb32", Raw(32, false));
    seeds.emplace_back("bitfields565",
                       BitFields(16, {0xF800, 0x07E0, 0x001F, 0}, 40, mikropic::test_support::kBiBitFields));
    // The raw values stay below 0x1000000, so the field under the alpha mask is 0 in every value
    // passed on.
    seeds.emplace_back("bitfields32_v5",
                       BitFields(32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 124, mikropic::test_support::kBiBitFields));
    // Here alpha is the lowest byte, so it varies from pixel to pixel, while the blue field at the
    // top stays 0.
    seeds.emplace_back("alphabitfields32", BitFields(32, {0xFF00, 0xFF0000, 0xFF000000, 0xFF}, 40,
                                                     mikropic::test_support::kBiAlphaBitFields));
    for (const auto& [name, bytes] : seeds) {
        // The folder must exist already, since opening a stream creates the file but no
        // directories; a seed from an earlier run is replaced.
        std::ofstream out(folder + "/" + name + ".bmp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}
