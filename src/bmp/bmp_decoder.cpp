/*
 * Decodes BMP files in two steps. ReadBitmapLayout checks the headers and gathers the size, the
 * palette or channel masks, the pixel offset and the row length; DecodeBitmapPixels then follows
 * that layout to write pixels into a buffer the caller owns, and DecodeBitmap joins both steps
 * with a buffer of its own. Uncompressed pictures go through a loop for their depth, RLE ones
 * through RleDecoder. Either way a pixel is written as 0xRRGGBB with the target's extra bits
 * added, the top row first. Malformed or unsupported files and files that end too early are
 * reported by separate error texts.
 */
#include "bmp/bmp_decoder.h"

#include <algorithm>
#include <bit>
#include <new>

#include "core/error.h"
#include "core/picture.h"

namespace mikropic {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kHeaderSizeFieldBytes = 4;
constexpr std::uint32_t kWindowsInfoHeaderBytes = 40;

// The info header's compression values. OS/2 2.x headers give 3 and 4 other meanings (Huffman 1D, RLE24).
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kBiAlphaBitFields = 6;

[[noreturn]] void throwNotValid() {
    throw Error(kBitmapNotValidText);
}
[[noreturn]] void throwStreamReadError() {
    throw Error(kStreamReadErrorText);
}

// Reads little-endian, so the bytes 34 12 give 0x1234. The span is indexed unchecked here and in
// the two readers below: the caller must have made sure that the bytes exist.
std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of 0x80 or
// more shifted by 24 would reach the sign bit.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Gives the signed sizes of the longer headers: FF FF FF FF reads as -1. A negative height marks
// rows stored from the top down.
std::int32_t readI32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(readU32(bytes, at));
}

// The three families of info header: their fields differ in width, palette entries and compression codes.
enum class HeaderKind { Os2Core, Os2, Windows };

// The header's size is the only sign of its family, and a size not listed is refused. Everything
// read later relies on this, as the field offsets follow from the family and the size.
HeaderKind kindOfHeader(std::uint32_t headerBytes) {
    switch (headerBytes) {
        case 12:
            return HeaderKind::Os2Core;
        case 16:
        case 64:
            return HeaderKind::Os2;
        case 40:
        case 52:
        case 56:
        case 108:
        case 124:
            return HeaderKind::Windows;
        default:
            throwNotValid();
    }
}

// Width and height are kept in 64 bits so that the height can be negated whatever the file holds:
// -2147483648 has no positive counterpart in 32 bits.
struct InfoHeader {
    HeaderKind kind = HeaderKind::Windows;
    std::uint32_t bytes = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t coloursUsed = 0;
};

// Checks the length twice: first for the size field itself, then, once that size is known to be a
// valid one, for the whole header. The fixed offsets below then stay inside info.
InfoHeader readInfoHeader(std::span<const std::uint8_t> file) {
    if (file.size() < kFileHeaderBytes + kHeaderSizeFieldBytes) {
        throwStreamReadError();
    }
    InfoHeader header;
    header.bytes = readU32(file, kFileHeaderBytes);
    header.kind = kindOfHeader(header.bytes);
    if (file.size() - kFileHeaderBytes < header.bytes) {
        throwStreamReadError();
    }
    const auto info = file.subspan(kFileHeaderBytes, header.bytes);
    // The 12-byte header has unsigned 16-bit sizes and ends after the depth, so its pictures keep
    // the defaults: uncompressed, top row last, and a full colour table.
    if (header.kind == HeaderKind::Os2Core) {
        header.width = readU16(info, 4);
        header.height = readU16(info, 6);
        header.planes = readU16(info, 8);
        header.bitsPerPixel = readU16(info, 10);
        return header;
    }
    header.width = readI32(info, 4);
    header.height = readI32(info, 8);
    header.planes = readU16(info, 12);
    header.bitsPerPixel = readU16(info, 14);
    // A 16-byte OS/2 2.x header stops before these fields; absent, they read as zero.
    if (header.bytes >= 20) {
        header.compression = readU32(info, 16);
    }
    // The field takes bytes 32 to 35, so the header must have at least 36. Zero, whether stored or
    // left by a shorter header, means a full table to readPalette().
    if (header.bytes >= 36) {
        header.coloursUsed = readU32(info, 32);
    }
    return header;
}

// Codes 3 and 6 count as channel masks only in the Windows family. In an OS/2 header they are
// refused here, before anything tries to read masks.
BitmapEncoding encodingOf(const InfoHeader& header) {
    switch (header.compression) {
        case kBiRgb:
            return BitmapEncoding::Rgb;
        case kBiRle8:
            return BitmapEncoding::Rle8;
        case kBiRle4:
            return BitmapEncoding::Rle4;
        case kBiBitFields:
        case kBiAlphaBitFields:
            if (header.kind == HeaderKind::Windows) {
                return BitmapEncoding::BitFields;
            }
            break;
        default:
            break;
    }
    throwNotValid();
}

// Decides which depths may reach the decoders, so a depth added here needs its case in
// decodeUncompressed(). The 12-byte header allows no 16 or 32 bits.
bool isSupportedDepth(BitmapEncoding encoding, int bits, HeaderKind kind) {
    switch (encoding) {
        case BitmapEncoding::Rgb:
            return bits == 1 || bits == 4 || bits == 8 || bits == 24 ||
                   ((bits == 16 || bits == 32) && kind != HeaderKind::Os2Core);
        case BitmapEncoding::Rle8:
            return bits == 8;
        case BitmapEncoding::Rle4:
            return bits == 4;
        case BitmapEncoding::BitFields:
            return bits == 16 || bits == 32;
    }
    return false;
}

// Turns a mask into a shift, a bit count and a table that stretches the channel to 0..255 with
// rounding. The mask 0x07E0 gives shift 5, run 63 and 6 bits; the value 32 becomes (32 * 255 + 31)
// / 63 = 130, and 63 becomes 255.
ColourChannel makeChannel(std::uint32_t mask, int bitsPerPixel) {
    ColourChannel channel;
    channel.mask = mask;
    if (mask == 0) {
        return channel;  // reads as 0 in every pixel
    }
    // Refuses a mask that reaches beyond the pixel. The depth is compared first because shifting a
    // 32-bit number by 32 is undefined.
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) {
        throwNotValid();
    }
    channel.shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> channel.shift;
    // Adding 1 to an unbroken run of ones clears all of them, so the two share no bit: 0111 and
    // 1000. With a gap one is left over: 1011 and 1100 share 1000.
    if ((run & (run + 1)) != 0) {
        throwNotValid();  // the mask's bits are not contiguous
    }
    channel.bits = std::popcount(run);
    // The table is filled for channels of up to 8 bits, at most 256 entries. Wider ones leave it
    // alone, and widen() shortens their values by a shift instead.
    if (channel.bits <= 8) {
        for (std::uint32_t value = 0; value <= run; ++value) {
            channel.widened[value] = static_cast<std::uint8_t>((value * 255 + run / 2) / run);
        }
    }
    return channel;
}

// Red, green and blue masks; BI_RGB pictures of 16 and 32 bits have fixed ones (5-5-5 and 8-8-8).
std::array<std::uint32_t, 3> channelMasks(std::span<const std::uint8_t> file, const InfoHeader& header,
                                          BitmapEncoding encoding) {
    if (encoding != BitmapEncoding::BitFields) {
        if (header.bitsPerPixel == 16) {
            return {0x7C00, 0x03E0, 0x001F};
        }
        return {0xFF0000, 0x00FF00, 0x0000FF};
    }
    // After a 40-byte header the masks follow it; larger Windows headers hold them at the same place.
    const std::size_t at = kFileHeaderBytes + kWindowsInfoHeaderBytes;
    // These 12 bytes need no check of their own: ReadBitmapLayout has already compared the file's
    // size with the end of the headers, which takes in the masks in both places.
    return {readU32(file, at), readU32(file, at + 4), readU32(file, at + 8)};
}

// Code 6 is followed by a fourth mask, for alpha. It is never read, but its four bytes must be
// counted, or the headers would seem to end too early. Larger headers contain their masks, so
// nothing is added for them.
std::size_t maskBytesAfterHeader(const InfoHeader& header, BitmapEncoding encoding) {
    if (encoding != BitmapEncoding::BitFields || header.bytes != kWindowsInfoHeaderBytes) {
        return 0;
    }
    return header.compression == kBiAlphaBitFields ? 16 : 12;
}

// The colour table as 2^bits entries; a table the file gives shorter leaves the rest black.
std::vector<std::uint32_t> readPalette(std::span<const std::uint8_t> file, const InfoHeader& header,
                                       std::size_t tableStart) {
    const std::uint32_t capacity = std::uint32_t{1} << header.bitsPerPixel;
    // A count above what the depth can index is cut down, not refused: at 4 bits, 300 colours are
    // read as 16, and 0 stands for all 16.
    const std::uint32_t count = header.coloursUsed == 0 ? capacity : std::min(header.coloursUsed, capacity);
    const std::size_t entryBytes = header.kind == HeaderKind::Os2Core ? 3 : 4;
    // The subtraction cannot wrap, since the caller has checked that the file reaches tableStart,
    // the end of the headers.
    if (file.size() - tableStart < count * entryBytes) {
        throwStreamReadError();
    }
    // The table is made at full capacity whatever the count, so any index a pixel can hold finds
    // an entry. An entry is stored as blue, green, red; the fourth byte of the longer form is
    // passed over.
    std::vector<std::uint32_t> palette(capacity, 0x000000);
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::size_t at = tableStart + index * entryBytes;
        palette[index] =
            static_cast<std::uint32_t>(file[at + 2]) << 16 | static_cast<std::uint32_t>(file[at + 1]) << 8 | file[at];
    }
    return palette;
}

// Rounds up to whole bytes, without the padding: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
std::uint64_t rowDataBytes(const BitmapLayout& layout) {
    return (static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.bitsPerPixel) + 7) / 8;
}

// The bytes an uncompressed picture occupies; the last row's padding may be missing.
std::uint64_t uncompressedBytes(const BitmapLayout& layout) {
    // For 3 pixels of 24 bits in 2 rows, rowBytes is 12 and the row's own data 9, so 12 + 9 = 21
    // bytes are enough, not 24. The height must be at least 1.
    return layout.rowBytes * static_cast<std::uint64_t>(layout.height - 1) + rowDataBytes(layout);
}

bool isCompressed(const BitmapLayout& layout) {
    return layout.encoding == BitmapEncoding::Rle8 || layout.encoding == BitmapEncoding::Rle4;
}

std::uint32_t* targetRow(const BitmapTarget& target, int row) {
    return target.pixels + static_cast<std::size_t>(row) * target.rowStride;
}

// Adds the extra bits once per colour, so that the loops using the palette need not do it per
// pixel. With 256 entries, an index of one byte never leaves the array.
std::array<std::uint32_t, 256> paletteWithExtraBits(const BitmapLayout& layout, std::uint32_t extraBits) {
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t index = 0; index < layout.palette.size(); ++index) {
        colours[index] = layout.palette[index] | extraBits;
    }
    return colours;
}

// A channel wider than 8 bits keeps its upper eight: of 10 bits, 1023 becomes 1023 >> 2 = 255.
std::uint32_t widen(const ColourChannel& channel, std::uint32_t pixel) {
    const std::uint32_t value = (pixel & channel.mask) >> channel.shift;
    return channel.bits <= 8 ? channel.widened[value] : value >> (channel.bits - 8);
}

bool hasEightBitChannels(const BitmapLayout& layout) {
    return layout.channels[0].mask == 0xFF0000 && layout.channels[1].mask == 0x00FF00 &&
           layout.channels[2].mask == 0x0000FF;
}

// Calls decodeRow(source, destination) for each stored row, in file order, with its place in the target.
template <typename DecodeRow>
void forEachRow(std::span<const std::uint8_t> file, const BitmapLayout& layout, const BitmapTarget& target,
                DecodeRow decodeRow) {
    const std::uint8_t* pixelData = file.data() + layout.pixelOffset;
    for (int stored = 0; stored < layout.height; ++stored) {
        // The first stored row of a bottom-up picture is the lowest one: with a height of 3,
        // stored row 0 goes to row 2 of the target.
        const int row = layout.topDown ? stored : layout.height - 1 - stored;
        decodeRow(pixelData + static_cast<std::size_t>(stored) * layout.rowBytes, targetRow(target, row));
    }
}

void decodeUncompressed(std::span<const std::uint8_t> file, const BitmapLayout& layout, const BitmapTarget& target) {
    // The row loops read without checks, so the whole extent is checked here once. The offset is
    // compared first because the unsigned subtraction would wrap if it lay beyond the end.
    if (layout.pixelOffset > file.size() || file.size() - layout.pixelOffset < uncompressedBytes(layout)) {
        throwStreamReadError();
    }
    const int width = layout.width;
    const std::uint32_t extra = target.extraBits;
    const auto palette = paletteWithExtraBits(layout, extra);
    const auto& channels = layout.channels;
    switch (layout.bitsPerPixel) {
        case 1:
            forEachRow(file, layout, target, [&](const std::uint8_t* source, std::uint32_t* row) {
                for (int x = 0; x < width; ++x) {
                    // The leftmost pixel is in the highest bit: x = 10 is in byte 1, shifted right
                    // by 7 - 2 = 5.
                    row[x] = palette[(source[x >> 3] >> (7 - (x & 7))) & 1];
                }
            });
            break;
        case 4:
            forEachRow(file, layout, target, [&](const std::uint8_t* source, std::uint32_t* row) {
                for (int x = 0; x < width; ++x) {
                    // The upper four bits hold the left pixel of each pair: x = 5 is the lower
                    // half of byte 2.
                    row[x] = palette[(source[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0x0F];
                }
            });
            break;
        case 8:
            forEachRow(file, layout, target, [&](const std::uint8_t* source, std::uint32_t* row) {
                for (int x = 0; x < width; ++x) {
                    row[x] = palette[source[x]];
                }
            });
            break;
        case 16:
            forEachRow(file, layout, target, [&](const std::uint8_t* source, std::uint32_t* row) {
                for (int x = 0; x < width; ++x, source += 2) {
                    const std::uint32_t pixel = static_cast<std::uint32_t>(source[0] | source[1] << 8);
                    // With the 5-5-5 masks, the pixel 0x7C00 has red 31, widened to 255, and
                    // nothing else, which gives 0xFF0000 plus the extra bits.
                    row[x] = extra | widen(channels[0], pixel) << 16 | widen(channels[1], pixel) << 8 |
                             widen(channels[2], pixel);
                }
            });
            break;
        case 24:
            forEachRow(file, layout, target, [&](const std::uint8_t* source, std::uint32_t* row) {
                for (int x = 0; x < width; ++x, source += 3) {
                    row[x] = extra | static_cast<std::uint32_t>(source[2]) << 16 |
                             static_cast<std::uint32_t>(source[1]) << 8 | source[0];
                }
            });
            break;
        case 32:
            // With plain 8-bit channels the bytes are already blue, green and red, so they are
            // joined directly, with the same result as the masks below would give. The fourth byte
            // is ignored.
            if (hasEightBitChannels(layout)) {
                forEachRow(file, layout, target, [&](const std::uint8_t* source, std::uint32_t* row) {
                    for (int x = 0; x < width; ++x, source += 4) {
                        row[x] = extra | static_cast<std::uint32_t>(source[2]) << 16 |
                                 static_cast<std::uint32_t>(source[1]) << 8 | source[0];
                    }
                });
                break;
            }
            forEachRow(file, layout, target, [&](const std::uint8_t* source, std::uint32_t* row) {
                for (int x = 0; x < width; ++x, source += 4) {
                    const std::uint32_t pixel =
                        static_cast<std::uint32_t>(source[0]) | static_cast<std::uint32_t>(source[1]) << 8 |
                        static_cast<std::uint32_t>(source[2]) << 16 | static_cast<std::uint32_t>(source[3]) << 24;
                    row[x] = extra | widen(channels[0], pixel) << 16 | widen(channels[1], pixel) << 8 |
                             widen(channels[2], pixel);
                }
            });
            break;
        default:
            throwNotValid();
    }
}

// Plays an RLE8 or RLE4 stream. Rows are stored bottom-up; runs past the right edge are cut there (a row never
// wraps into the next), and whatever comes after the last row is ignored.
class RleDecoder {
  public:
    RleDecoder(std::span<const std::uint8_t> file, const BitmapLayout& layout, const BitmapTarget& target)
        : m_file(file),
          m_position(layout.pixelOffset),
          m_width(layout.width),
          m_height(layout.height),
          m_fourBits(layout.encoding == BitmapEncoding::Rle4),
          m_target(target),
          m_palette(paletteWithExtraBits(layout, target.extraBits)) {}

    // The picture is filled first because the stream may skip pixels, by a delta, an early end of
    // line or an early end of bitmap, and those would otherwise keep whatever the buffer held.
    // moveToRow(0) must come before any drawing, as it sets the row pointer.
    void run() {
        fillUnsetPixels();
        moveToRow(0);
        while (m_row < m_height) {
            // Data may run out only between commands and only with the last row full; anywhere
            // else it is an error. A final end-of-line escape moves past the last row and ends the
            // loop by itself.
            if (m_position == m_file.size()) {
                if (m_row == m_height - 1 && m_x == m_width) {
                    return;  // the data stops right after the last pixel, without an end-of-bitmap escape
                }
                throwStreamReadError();
            }
            const std::uint8_t count = nextByte();
            const std::uint8_t value = nextByte();
            if (count > 0) {
                drawEncodedRun(count, value);
            } else if (!playEscape(value)) {
                return;
            }
        }
    }

  private:
    static constexpr std::uint8_t kEndOfLine = 0;
    static constexpr std::uint8_t kEndOfBitmap = 1;
    static constexpr std::uint8_t kDelta = 2;

    // False at the end-of-bitmap escape.
    bool playEscape(std::uint8_t escape) {
        // The second byte after a zero count: 0 to 2 are commands, while 3 to 255 give the number
        // of pixels that follow literally.
        switch (escape) {
            case kEndOfLine:
                m_x = 0;
                moveToRow(m_row + 1);
                return true;
            case kEndOfBitmap:
                return false;
            case kDelta: {
                const std::uint8_t right = nextByte();
                const std::uint8_t up = nextByte();
                // Held to the width so that put() never gets a negative room: in a row of 12, a
                // move of 10 from x = 5 stops at 12. The row may pass the last one, which ends
                // run().
                m_x = std::min(m_x + right, m_width);
                moveToRow(m_row + up);
                return true;
            }
            default:
                drawAbsoluteRun(escape);
                return true;
        }
    }

    void drawEncodedRun(int count, std::uint8_t value) {
        if (!m_fourBits) {
            put(m_palette[value], count);
            return;
        }
        // The count is in pixels, not bytes, and the two halves take turns, the upper first: count
        // 5 with value 0x12 draws the colours 1, 2, 1, 2, 1.
        const std::uint32_t colours[2] = {m_palette[value >> 4], m_palette[value & 0x0F]};
        for (int index = 0; index < count; ++index) {
            put(colours[index & 1], 1);
        }
    }

    // An absolute run of count pixels, padded to a whole number of 16-bit words.
    void drawAbsoluteRun(int count) {
        const std::size_t pixels = static_cast<std::size_t>(count);
        // Five pixels take 3 bytes at 4 bits and 5 bytes at 8 bits; both are odd, so one padding
        // byte follows, making 4 and 6.
        const std::size_t bytes = m_fourBits ? (pixels + 1) / 2 : pixels;
        if (m_file.size() - m_position < bytes) {
            throwStreamReadError();
        }
        const std::uint8_t* data = m_file.data() + m_position;
        // The position advances by the run's length in bytes, not by what was drawn, so a run cut
        // at the right edge leaves the stream in step for the next command.
        for (int index = 0; index < count; ++index) {
            const std::uint8_t colourIndex =
                m_fourBits ? (data[index >> 1] >> ((index & 1) != 0 ? 0 : 4)) & 0x0F : data[index];
            put(m_palette[colourIndex], 1);
        }
        // The padding byte may be missing at the very end of the file.
        m_position = std::min(m_position + bytes + (bytes & 1), m_file.size());
    }

    // Pixels beyond the edge are dropped: at x = 8 in a row of 10, a run of 5 draws 2 and leaves x
    // at 10. This relies on m_x staying within 0..m_width.
    void put(std::uint32_t colour, int count) {
        const int drawn = std::min(count, m_width - m_x);
        std::fill_n(m_rowPixels + m_x, drawn, colour);
        m_x += drawn;
    }

    std::uint8_t nextByte() {
        if (m_position >= m_file.size()) {
            throwStreamReadError();
        }
        return m_file[m_position++];
    }

    // Turns the row counted from the bottom into one of the target, counted from the top. Past the
    // last row the pointer keeps its old value, which is never drawn through, as run() stops
    // before the next command.
    void moveToRow(int row) {
        m_row = row;
        if (m_row < m_height) {
            m_rowPixels = targetRow(m_target, m_height - 1 - m_row);
        }
    }

    // Fills width pixels in each row and leaves alone whatever the stride adds after them.
    void fillUnsetPixels() {
        for (int row = 0; row < m_height; ++row) {
            std::fill_n(targetRow(m_target, row), m_width, m_palette[0]);
        }
    }

    std::span<const std::uint8_t> m_file;
    // Never beyond the end of the file, so that the size less the position gives the bytes left
    // without wrapping.
    std::size_t m_position;
    int m_width;
    int m_height;
    bool m_fourBits;
    BitmapTarget m_target;
    std::array<std::uint32_t, 256> m_palette;
    int m_x = 0;
    int m_row = 0;  // counted from the bottom, as the rows are stored
    std::uint32_t* m_rowPixels = nullptr;
};

}  // namespace

// Checks in an order on which the later steps rely: signature, header, depth and size come before
// the colour table, the masks and the offsets computed from them. The result holds no view of the
// file, so the same bytes must be passed again for decoding.
BitmapLayout ReadBitmapLayout(std::span<const std::uint8_t> file) {
    if (file.size() < kFileHeaderBytes) {
        throwStreamReadError();
    }
    if (file[0] != 'B' || file[1] != 'M') {
        throwNotValid();
    }
    const InfoHeader header = readInfoHeader(file);
    const BitmapEncoding encoding = encodingOf(header);
    const std::int64_t height = header.height < 0 ? -header.height : header.height;
    const bool topDown = header.height < 0;
    if (header.planes != 1 || !isSupportedDepth(encoding, header.bitsPerPixel, header.kind)) {
        throwNotValid();
    }
    // Called before the sizes are narrowed to int and enter any calculation of bytes.
    RequirePictureBounds(header.width, height);
    BitmapLayout layout;
    layout.width = static_cast<int>(header.width);
    layout.height = static_cast<int>(height);
    layout.topDown = topDown;
    layout.bitsPerPixel = header.bitsPerPixel;
    layout.encoding = encoding;
    if (isCompressed(layout) && topDown) {
        throwNotValid();  // compressed bitmaps are always stored bottom-up
    }

    const std::size_t maskBytes = maskBytesAfterHeader(header, encoding);
    const std::size_t headersEnd = kFileHeaderBytes + header.bytes + maskBytes;
    // This check covers the masks after the header too; readPalette() and channelMasks() depend on
    // it and do not repeat it.
    if (file.size() < headersEnd) {
        throwStreamReadError();
    }
    if (layout.bitsPerPixel <= 8) {
        layout.palette = readPalette(file, header, headersEnd);
    } else {
        const auto masks = channelMasks(file, header, encoding);
        for (std::size_t channel = 0; channel < masks.size(); ++channel) {
            layout.channels[channel] = makeChannel(masks[channel], layout.bitsPerPixel);
        }
    }

    layout.pixelOffset = readU32(file, kPixelOffsetField);
    // The pixels may not start inside the headers. The upper limit also keeps the subtraction in
    // the length check below from wrapping.
    if (layout.pixelOffset < headersEnd || layout.pixelOffset > file.size()) {
        throwNotValid();
    }
    if (!isCompressed(layout)) {
        // Rows are padded to a multiple of four bytes: 10 pixels of 24 bits are 240 bits, and (240
        // + 31) / 32 * 4 = 32 bytes. RLE rows have no fixed length, so none is set for them.
        const std::uint64_t bitsPerRow =
            static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.bitsPerPixel);
        layout.rowBytes = static_cast<std::size_t>((bitsPerRow + 31) / 32 * 4);
        if (file.size() - layout.pixelOffset < uncompressedBytes(layout)) {
            throwStreamReadError();
        }
    }
    return layout;
}

// The layout must come from ReadBitmapLayout for the same file. The target must hold height rows
// placed rowStride pixels apart, with rowStride no less than the width; nothing here checks that.
// If decoding throws, part of the target may already be written.
void DecodeBitmapPixels(std::span<const std::uint8_t> file, const BitmapLayout& layout, BitmapTarget target) {
    if (isCompressed(layout)) {
        RleDecoder(file, layout, target).run();
    } else {
        decodeUncompressed(file, layout, target);
    }
}

DecodedBitmap DecodeBitmap(std::span<const std::uint8_t> file) {
    const BitmapLayout layout = ReadBitmapLayout(file);
    DecodedBitmap bitmap;
    bitmap.width = layout.width;
    bitmap.height = layout.height;
    // A failed allocation is turned into the same kind of Error as a bad file, so that the caller
    // has a text to show.
    try {
        bitmap.colours.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height));
    } catch (const std::bad_alloc&) {
        throw Error(kOutOfMemoryText);
    }
    // A stride equal to the width leaves no gaps between rows, and with no extra bits the colours
    // are plain 0xRRGGBB.
    DecodeBitmapPixels(file, layout, {bitmap.colours.data(), static_cast<std::size_t>(layout.width), 0});
    return bitmap;
}

}  // namespace mikropic
