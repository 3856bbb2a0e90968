// The bitmap writer as a program, for the scripts that draw pictures (the benchmark's bitmaps, the sample):
//   write_bitmap WIDTH HEIGHT 24 OUTPUT             stdin: red, green, blue bytes per pixel, rows from the top
//   write_bitmap WIDTH HEIGHT BITS OUTPUT RRGGBB...  stdin: one palette index byte per pixel, rows from the top
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bmp/bmp_writer.h"

namespace {

// The largest width or height accepted, itself included; main checks it before the sizes are
// turned into the int the writer takes.
constexpr int kLargestSide = 1 << 16;

// Accepts text only if all of it is the number. std::from_chars skips no spaces and takes no plus
// sign or 0x prefix, and for an unsigned value no minus either; the comparison with the end
// refuses leftovers, as in "12x". Empty text and overflow come back as an error code.
bool parseNumber(std::string_view text, int base, std::uint32_t& value) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return failure == std::errc() && end == text.data() + text.size();
}

std::vector<std::uint8_t> readPixelBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    const std::size_t read = std::fread(bytes.data(), 1, count, stdin);
    // Too few bytes are an error, but any beyond count are left unread.
    if (read != count) {
        throw std::runtime_error("standard input holds " + std::to_string(read) + " of the " + std::to_string(count) +
                                 " pixel bytes");
    }
    return bytes;
}

std::vector<std::uint8_t> rgbBitmap(int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::vector<std::uint8_t> bytes = readPixelBytes(pixels * 3);
    std::vector<std::uint32_t> colours(pixels);
    for (std::size_t index = 0; index < pixels; ++index) {
        // The bytes FF 80 00 become 0xFF8000, the form WriteRgb24Bmp expects.
        colours[index] = static_cast<std::uint32_t>(bytes[3 * index]) << 16 |
                         static_cast<std::uint32_t>(bytes[3 * index + 1]) << 8 | bytes[3 * index + 2];
    }
    return mikropic::test_support::WriteRgb24Bmp(width, height, colours);
}

std::vector<std::uint8_t> indexedBitmap(int width, int height, int bits, std::span<char*> paletteArguments) {
    std::vector<std::uint32_t> palette;
    // The palette is checked before standard input is read, so a wrong argument is reported
    // without waiting for pixels.
    for (const char* argument : paletteArguments) {
        std::uint32_t colour = 0;
        // Fewer than six digits are allowed: FF means 0000FF.
        if (!parseNumber(argument, 16, colour) || colour > 0xFFFFFF) {
            throw std::runtime_error(std::string("not a colour RRGGBB: ") + argument);
        }
        palette.push_back(colour);
    }
    if (palette.empty() || palette.size() > (std::size_t{1} << bits)) {
        throw std::runtime_error("a " + std::to_string(bits) + "-bit bitmap needs 1 to " + std::to_string(1 << bits) +
                                 " colours");
    }
    const std::vector<std::uint8_t> indices =
        readPixelBytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // A palette may have fewer colours than the depth allows, so the depth does not bound the
    // indices: with 3 colours at 4 bits, index 3 is refused.
    for (const std::uint8_t index : indices) {
        if (index >= palette.size()) {
            throw std::runtime_error("palette index " + std::to_string(index) + " has no colour");
        }
    }
    return mikropic::test_support::WriteIndexedBmp(width, height, bits, palette, indices);
}

}  // namespace

int main(int argc, char* argv[]) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    // The argument count is tested first because the parsing after it reads argv[1] to argv[3].
    // Wrong usage exits with 2, a later failure with 1.
    if (argc < 5 || !parseNumber(argv[1], 10, width) || !parseNumber(argv[2], 10, height) ||
        !parseNumber(argv[3], 10, bits) || width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24)) {
        std::cerr << "usage: write_bitmap WIDTH HEIGHT 1|4|8|24 OUTPUT [RRGGBB...]\n";
        return 2;
    }
    try {
        const int w = static_cast<int>(width);
        const int h = static_cast<int>(height);
        // The whole file is built before the output is opened, so bad input leaves an existing
        // output file untouched. At 24 bits any colour arguments are ignored.
        const std::vector<std::uint8_t> file =
            bits == 24 ? rgbBitmap(w, h)
                       : indexedBitmap(w, h, static_cast<int>(bits), std::span<char*>(argv + 5, argv + argc));
        std::ofstream out(argv[4], std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // A failed open or write leaves the stream in a failed state, and flushing pushes out what
        // is still buffered, so this one test covers all three.
        if (!out.flush()) {
            throw std::runtime_error(std::string("cannot write ") + argv[4]);
        }
    } catch (const std::exception& failure) {
        std::cerr << "write_bitmap: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
