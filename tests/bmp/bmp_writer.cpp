/*
 * Builds bitmap files in memory one byte at a time, so the result depends on neither the host's
 * byte order nor struct padding. WriteBmp fixes the order of the parts and works out the offsets,
 * but takes the pixel bytes as they come: PackPixels or an RLE encoder must have made them for the
 * same size and depth. WriteIndexedBmp and WriteRgb24Bmp join the two steps for the common kinds.
 * The spans of pixel values must hold at least width times height entries. No state is kept
 * between calls.
 */
#include "bmp/bmp_writer.h"

#include <cstddef>

namespace mikropic::test_support {

namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch
// The letters "sRGB" as one number with 's' (0x73) highest, so the little-endian field reads
// "BGRs" in the file.
constexpr std::uint32_t kSrgbColourSpace = 0x73524742;
constexpr std::uint32_t kImageRenderingIntent = 4;

// Writes the low size bytes of value, lowest first: 2835 (0x0B13) in four bytes becomes 13 0B 00
// 00. The size must be at most 4, as a 32-bit value cannot be shifted by 32. A field that would
// cross the end is dropped whole, never cut, and InfoHeader relies on this to serve every header
// size with one list of fields.
void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, std::size_t size) {
    if (at + size > bytes.size()) {
        return;  // the field lies beyond a short header
    }
    for (std::size_t index = 0; index < size; ++index) {
        bytes[at + index] = static_cast<std::uint8_t>(value >> (8 * index));
    }
}

void Append(std::vector<std::uint8_t>& bytes, std::uint32_t value, std::size_t size) {
    // The vector must grow first, because PutLittleEndian writes only inside it.
    bytes.resize(bytes.size() + size);
    PutLittleEndian(bytes, bytes.size() - size, value, size);
}

bool IsWindowsHeader(std::uint32_t headerSize) {
    // The 64-byte OS/2 header is longer than 40 bytes too, but its bytes from 40 on have another
    // meaning.
    return headerSize >= 40 && headerSize != 64;
}

std::size_t MasksAfterHeader(const BmpSpec& layout) {
    // Longer Windows headers hold the masks themselves, at offset 40, where InfoHeader puts them.
    // So a mask is never written both inside the header and after it.
    if (layout.headerSize != 40) {
        return 0;
    }
    if (layout.compression == kBiBitFields) {
        return 3;
    }
    return layout.compression == kBiAlphaBitFields ? 4 : 0;
}

std::vector<std::uint8_t> InfoHeader(const BmpSpec& layout, std::size_t pixelBytes) {
    std::vector<std::uint8_t> header(layout.headerSize, 0);
    PutLittleEndian(header, 0, layout.headerSize, 4);
    if (layout.headerSize == 12) {
        // The 12-byte header has 16-bit sizes, so only the low half of each is kept; a height of
        // -9 would become 0xFFF7.
        PutLittleEndian(header, 4, static_cast<std::uint32_t>(layout.width), 2);
        PutLittleEndian(header, 6, static_cast<std::uint32_t>(layout.height), 2);
        PutLittleEndian(header, 8, layout.planes, 2);
        PutLittleEndian(header, 10, layout.bitsPerPixel, 2);
        return header;
    }
    // From here on a short header loses what it has no room for: 16 bytes end right after the bit
    // depth (14 + 2), so compression and the rest fall away.
    PutLittleEndian(header, 4, static_cast<std::uint32_t>(layout.width), 4);
    PutLittleEndian(header, 8, static_cast<std::uint32_t>(layout.height), 4);
    PutLittleEndian(header, 12, layout.planes, 2);
    PutLittleEndian(header, 14, layout.bitsPerPixel, 2);
    PutLittleEndian(header, 16, layout.compression, 4);
    PutLittleEndian(header, 20, static_cast<std::uint32_t>(pixelBytes), 4);
    PutLittleEndian(header, 24, kPixelsPerMetre, 4);
    PutLittleEndian(header, 28, kPixelsPerMetre, 4);
    PutLittleEndian(header, 32, layout.coloursUsed, 4);
    if (!IsWindowsHeader(layout.headerSize)) {
        return header;  // the OS/2 2.x fields after these stay zero
    }
    // The masks go in whatever the compression is. A 40-byte header drops all four, and one of 52
    // bytes has room for three, at 40, 44 and 48.
    for (std::size_t channel = 0; channel < layout.masks.size(); ++channel) {
        PutLittleEndian(header, 40 + 4 * channel, layout.masks[channel], 4);
    }
    // This field ends at byte 60 and the next at 112, so of the usual sizes 108 takes the first
    // and 124 takes both.
    PutLittleEndian(header, 56, kSrgbColourSpace, 4);
    PutLittleEndian(header, 108, kImageRenderingIntent, 4);
    return header;
}

// One row of indices as RLE: encoded runs of repeats, absolute runs (of 3 or more) of the rest.
void EncodeRleRow(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> row, bool fourBits) {
    const std::size_t width = row.size();
    std::size_t x = 0;
    // Each pass measures two candidates from x, a run of equal pixels and a stretch without
    // neighbouring repeats, then writes one. In 8 bits the row 1 2 3 4 4 becomes 00 03 01 02 03
    // 00, then 02 04.
    while (x < width) {
        std::size_t run = 1;
        // Both kinds of run keep their length in one byte, hence the limit of 255.
        while (x + run < width && run < 255 && row[x + run] == row[x]) {
            ++run;
        }
        std::size_t literalEnd = x;
        // The stretch stops before the first pixel that equals its successor, leaving the repeat
        // to an encoded run.
        while (literalEnd < width && literalEnd - x < 255 &&
               !(literalEnd + 1 < width && row[literalEnd] == row[literalEnd + 1])) {
            ++literalEnd;
        }
        const std::size_t literal = literalEnd - x;
        // After a zero byte the values 0, 1 and 2 are escapes, not lengths, so one or two lone
        // pixels must go out as encoded runs of 1.
        if (run >= 2 || literal < 3) {
            const std::uint8_t value = row[x];
            out.push_back(static_cast<std::uint8_t>(run));
            // An RLE4 run alternates between the two halves of its byte, so both hold the index: 3
            // gives 0x33. Indices must be below 16 here.
            out.push_back(fourBits ? static_cast<std::uint8_t>(value << 4 | value) : value);
            x += run;
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(literal));
        const std::size_t start = out.size();
        for (std::size_t index = 0; index < literal; ++index) {
            if (!fourBits) {
                out.push_back(row[x + index]);
            } else if (index % 2 == 0) {
                out.push_back(static_cast<std::uint8_t>(row[x + index] << 4));
            } else {
                // The second pixel of a pair fills the low half of the byte pushed just before.
                out.back() = static_cast<std::uint8_t>(out.back() | row[x + index]);
            }
        }
        // Absolute runs are padded to an even number of data bytes. Three pixels take 3 bytes in
        // RLE8, plus one of padding, but 2 in RLE4.
        if ((out.size() - start) % 2 != 0) {
            out.push_back(0);
        }
        x = literalEnd;
    }
}

std::vector<std::uint8_t> EncodeRle(int width, int height, std::span<const std::uint8_t> indices, bool fourBits) {
    std::vector<std::uint8_t> out;
    for (int stored = 0; stored < height; ++stored) {
        // The stream starts with the bottom row: with a height of 9, stored 0 is row 8 of the
        // input.
        const int y = height - 1 - stored;
        EncodeRleRow(out,
                     indices.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                     static_cast<std::size_t>(width)),
                     fourBits);
        out.push_back(0);
        out.push_back(stored == height - 1 ? 1 : 0);
    }
    return out;
}

}  // namespace

BmpSpec HeaderOf(std::uint32_t headerSize, int width, int height, int bitsPerPixel, std::uint32_t compression) {
    BmpSpec layout;
    layout.headerSize = headerSize;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = static_cast<std::uint16_t>(bitsPerPixel);
    layout.compression = compression;
    return layout;
}

std::vector<std::uint8_t> WriteBmp(const BmpSpec& layout, std::span<const std::uint8_t> pixelData) {
    const std::size_t masksAfter = MasksAfterHeader(layout);
    const std::size_t entryBytes = layout.headerSize == 12 ? 3 : 4;
    // A two-colour bitmap with a 40-byte header has its pixels at 14 + 40 + 0 + 4 * 2 = 62.
    const std::size_t dataStart =
        kFileHeaderBytes + layout.headerSize + 4 * masksAfter + entryBytes * layout.palette.size();
    std::vector<std::uint8_t> file;
    file.push_back(static_cast<std::uint8_t>(layout.magic[0]));
    file.push_back(static_cast<std::uint8_t>(layout.magic[1]));
    Append(file, static_cast<std::uint32_t>(dataStart + pixelData.size()), 4);
    Append(file, 0, 4);
    Append(file, layout.pixelOffset.value_or(static_cast<std::uint32_t>(dataStart)), 4);
    const auto header = InfoHeader(layout, pixelData.size());
    file.insert(file.end(), header.begin(), header.end());
    for (std::size_t channel = 0; channel < masksAfter; ++channel) {
        Append(file, layout.masks[channel], 4);
    }
    for (const std::uint32_t colour : layout.palette) {
        Append(file, colour, entryBytes);  // blue, green, red (and a zero byte) in that order
    }
    file.insert(file.end(), pixelData.begin(), pixelData.end());
    return file;
}

std::vector<std::uint8_t> PackPixels(int width, int height, int bitsPerPixel, std::span<const std::uint32_t> values,
                                     bool topDown) {
    // Rounds the row up to whole 32-bit units: 13 pixels of 24 bits are 312 bits, (312 + 31) / 32
    // = 10 units, 40 bytes, the last one padding.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
    // The zeros serve as row padding, and the OR for small depths below needs them.
    std::vector<std::uint8_t> data(rowBytes * static_cast<std::size_t>(height), 0);
    for (int stored = 0; stored < height; ++stored) {
        const int y = topDown ? stored : height - 1 - stored;
        std::uint8_t* row = data.data() + static_cast<std::size_t>(stored) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value =
                values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            if (bitsPerPixel < 8) {
                const int bit = x * bitsPerPixel;
                // Counts from the high end of the byte: at 4 bits, x = 0 gives shift 4 and x = 1
                // gives 0. The mask keeps a value that is too large out of its neighbours.
                const int shift = 8 - bitsPerPixel - bit % 8;
                const std::uint32_t mask = (1u << bitsPerPixel) - 1;
                row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (value & mask) << shift);
                continue;
            }
            const int bytes = bitsPerPixel / 8;
            // Low byte first, so a colour 0xRRGGBB is stored as blue, green, red.
            for (int index = 0; index < bytes; ++index) {
                row[x * bytes + index] = static_cast<std::uint8_t>(value >> (8 * index));
            }
        }
    }
    return data;
}

std::vector<std::uint8_t> EncodeRle8(int width, int height, std::span<const std::uint8_t> indices) {
    return EncodeRle(width, height, indices, false);
}

std::vector<std::uint8_t> EncodeRle4(int width, int height, std::span<const std::uint8_t> indices) {
    return EncodeRle(width, height, indices, true);
}

std::vector<std::uint8_t> WriteIndexedBmp(int width, int height, int bitsPerPixel,
                                          std::span<const std::uint32_t> palette, std::span<const std::uint8_t> indices,
                                          std::uint32_t headerSize) {
    BmpSpec layout = HeaderOf(headerSize, width, height, bitsPerPixel);
    layout.palette.assign(palette.begin(), palette.end());
    // The 12-byte header has no field for the number of colours.
    if (headerSize != 12) {
        layout.coloursUsed = static_cast<std::uint32_t>(palette.size());
    }
    const std::vector<std::uint32_t> values(indices.begin(), indices.end());
    return WriteBmp(layout, PackPixels(width, height, bitsPerPixel, values));
}

std::vector<std::uint8_t> WriteRgb24Bmp(int width, int height, std::span<const std::uint32_t> colours, bool topDown) {
    // The sign of the height and the row order of PackPixels must change together, or the picture
    // would be read upside down.
    const BmpSpec layout = HeaderOf(40, width, topDown ? -height : height, 24);
    return WriteBmp(layout, PackPixels(width, height, 24, colours, topDown));
}

}  // namespace mikropic::test_support
