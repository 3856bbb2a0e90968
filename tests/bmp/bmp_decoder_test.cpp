/*
 * Feeds bitmaps built in memory to the decoder and compares the colours, layout or error text that
 * come back. Tables of named cases drive the parameterised tests: a case holds raw bytes, a size
 * and depth, or a build function, and WriteBmp or a related writer makes the file. HasColours,
 * AsDigits and DecodeOutcome then turn the result into something that can be compared. Handwritten
 * bytes pin down the format itself, while round trips through PackPixels and the RLE encoders
 * cover header sizes and bigger patterns. The replaced global operator new shares one counter with
 * the allocation test, which has to reset it right before decoding.
 */
#include "bmp/bmp_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "bmp/bmp_writer.h"
#include "core/error.h"

// The largest single allocation made by this test program, to show that a bitmap claiming a huge size is refused
// before any buffer of that size is asked for.
namespace {
// Raised by operator new below and set back to zero by HugeClaimsAreRefusedBeforeAllocating. It is
// atomic because the replaced operator serves the whole program, whichever thread allocates.
std::atomic<std::size_t> g_largestAllocation{0};
}  // namespace

// Replaces the global allocator for the whole test program, so allocations made through it inside
// the decoder and the standard containers are measured too. The size is recorded before malloc
// runs, so a request that fails still counts.
void* operator new(std::size_t size) {
    std::size_t largest = g_largestAllocation.load(std::memory_order_relaxed);
    // A failed exchange loads the current maximum into largest, so the loop tests again whether
    // this size is still the bigger one. It ends when the size is stored or another thread has
    // stored one at least as large.
    while (size > largest && !g_largestAllocation.compare_exchange_weak(largest, size)) {
    }
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Has to be replaced together with operator new: the memory comes from malloc and so must go back
// through free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
// The sized form that the compiler may call when it knows the object's size. free needs no size,
// so the argument is ignored.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace mikropic {
namespace {

using test_support::BmpSpec;
using test_support::HeaderOf;
using test_support::kBiAlphaBitFields;
using test_support::kBiBitFields;
using test_support::kBiRle4;
using test_support::kBiRle8;
using test_support::PackPixels;
using test_support::WriteBmp;
using Bytes = std::vector<std::uint8_t>;

// DecodeOutcome's result is compared with these texts in full, so a change of wording in the
// decoder has to be made here as well.
constexpr char kNotValid[] = "Bitmap image is not valid";
constexpr char kStreamRead[] = "Stream read error";

// Colours in failure messages read best in hexadecimal. Leading zeros are not written, so 0x00FF00
// appears as 0xFF00.
std::string Hex(std::uint32_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << value;
    return text.str();
}

// The decoder's error text, or "decoded" when it decoded the file.
std::string DecodeOutcome(const Bytes& file) {
    // Only Error becomes text. Another exception, such as std::bad_alloc, passes through and fails
    // the test that called this, so running out of memory cannot pass for a proper refusal.
    try {
        DecodeBitmap(file);
        return "decoded";
    } catch (const Error& error) {
        return error.what();
    }
}

::testing::AssertionResult HasColours(const DecodedBitmap& bitmap, int width, int height,
                                      const std::vector<std::uint32_t>& expected) {
    // The size is checked first because the loop below indexes the colours without a bounds check
    // and divides by width. The caller must supply width * height expected colours: a shorter list
    // would leave the remaining pixels unchecked.
    if (bitmap.width != width || bitmap.height != height) {
        return ::testing::AssertionFailure()
               << "size " << bitmap.width << " x " << bitmap.height << ", expected " << width << " x " << height;
    }
    for (std::size_t index = 0; index < expected.size(); ++index) {
        if (bitmap.colours[index] != expected[index]) {
            // Turns the position in the row-by-row list back into coordinates: with width 3, index
            // 5 is x = 5 % 3 = 2 and y = 5 / 3 = 1.
            const auto x = index % static_cast<std::size_t>(width);
            const auto y = index / static_cast<std::size_t>(width);
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): expected "
                                                 << Hex(expected[index]) << ", got " << Hex(bitmap.colours[index]);
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- Pixel data written out byte by byte, so that the writer cannot share a mistake with the decoder ----

struct KnownBytesCase {
    // Pairs a header with the pixel bytes exactly as they stand in the file. The bytes follow the
    // file's row order, bottom row first unless the height is negative, while expected starts at
    // the top.
    const char* name;
    BmpSpec layout;
    Bytes pixelData;
    std::vector<std::uint32_t> expected;  // rows from the top
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name. Without
// it a failure would show the struct as a dump of raw bytes.
void PrintTo(const KnownBytesCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Takes the layout by value and returns the changed copy, so calls can be nested around HeaderOf
// within a table entry. A coloursUsed of 0 stands for the full table of the bit depth, so a
// shorter palette needs its count passed.
BmpSpec WithPalette(BmpSpec layout, std::vector<std::uint32_t> palette, std::uint32_t coloursUsed = 0) {
    layout.palette = std::move(palette);
    layout.coloursUsed = coloursUsed;
    return layout;
}

// The masks are in the order red, green, blue, alpha. A zero mask means that the channel is
// absent.
BmpSpec WithMasks(BmpSpec layout, std::array<std::uint32_t, 4> masks) {
    layout.masks = masks;
    return layout;
}

constexpr std::uint32_t W = 0xFFFFFF;
constexpr std::uint32_t B = 0x000000;

// Channels narrower or wider than 8 bits are scaled to 0..255. In the 565 case the last pixel is
// 0x8410: red and blue are 16 of 31, giving 0x84, and green is 32 of 63, giving 0x82. In the
// ten-bit case the bytes form 0x3FF80001, whose channels 1023, 512 and 1 become 0xFF, 0x80 and
// 0x00. Rows are padded to 4 bytes, so two 24-bit pixels take 6 bytes and 2 of padding. Within a
// byte the leftmost pixel is in the high bits: 0x20, 0x10 gives entries 2, 0, 1.
const KnownBytesCase kKnownBytesCases[] = {
    // Entry 0 is white: a 0 bit is white and a 1 bit black, whatever the order of the entries.
    {"OneBitWhiteEntryZero",
     WithPalette(HeaderOf(40, 10, 2, 1), {0xFFFFFF, 0x000000}),
     {0xC0, 0xC0, 0x00, 0x00, /* top row: */ 0x55, 0x40, 0x00, 0x00},
     {W, B, W, B, W, B, W, B, W, B,  //
      B, B, W, W, W, W, W, W, B, B}},
    {"OneBitCoreTriples",
     WithPalette(HeaderOf(12, 3, 1, 1), {0x00FF00, 0xFF00FF}),
     {0xA0, 0x00, 0x00, 0x00},
     {0xFF00FF, 0x00FF00, 0xFF00FF}},
    {"FourBitHighNibbleFirst",
     WithPalette(HeaderOf(40, 3, 1, 4), {0x102030, 0x405060, 0x708090}, 3),
     {0x20, 0x10, 0x00, 0x00},
     {0x708090, 0x102030, 0x405060}},
    {"EightBitTopDown",
     WithPalette(HeaderOf(40, 2, -2, 8), {0x102030, 0x405060, 0x708090}, 3),
     {0x02, 0x01, 0x00, 0x00, /* bottom row: */ 0x00, 0x02, 0x00, 0x00},
     {0x708090, 0x405060,  //
      0x102030, 0x708090}},
    {"EightBitIndexBeyondTableIsBlack",
     WithPalette(HeaderOf(40, 3, 1, 8), {0x102030, 0x405060}, 2),
     {0x01, 0xC8, 0x02, 0x00},
     {0x405060, 0x000000, 0x000000}},
    {"TwentyFourBitBottomUp",
     HeaderOf(40, 2, 2, 24),
     {0xFF, 0x00, 0x00, 0x56, 0x34, 0x12, 0x00, 0x00, /* top row: */ 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00},
     {0xFF0000, 0x00FF00,  //
      0x0000FF, 0x123456}},
    {"SixteenBitRgbIs555",
     HeaderOf(40, 3, 1, 16),
     {0x00, 0x7C, 0x1F, 0x80, 0x10, 0x42, 0x00, 0x00},
     {0xFF0000, 0x0000FF, 0x848484}},
    {"SixteenBitFields565AfterHeader",
     WithMasks(HeaderOf(40, 4, 1, 16, kBiBitFields), {0xF800, 0x07E0, 0x001F, 0}),
     {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84},
     {0xFF0000, 0x00FF00, 0x0000FF, 0x848284}},
    {"SixteenBitFields555InV3Header",
     WithMasks(HeaderOf(56, 4, 1, 16, kBiBitFields), {0x7C00, 0x03E0, 0x001F, 0x8000}),
     {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0xC2},
     {0xFF0000, 0x00FF00, 0x0000FF, 0x848484}},
    {"ThirtyTwoBitRgbIgnoresAlpha",
     HeaderOf(40, 2, 1, 32),
     {0x56, 0x34, 0x12, 0xAB, 0xFF, 0x00, 0x00, 0x00},
     {0x123456, 0x0000FF}},
    {"ThirtyTwoBitFieldsReversed",
     WithMasks(HeaderOf(40, 1, 1, 32, kBiBitFields), {0x0000FF00, 0x00FF0000, 0xFF000000, 0}),
     {0x44, 0x33, 0x22, 0x11},
     {0x332211}},
    {"ThirtyTwoBitAlphaFieldsAfterHeader",
     WithMasks(HeaderOf(40, 1, 1, 32, kBiAlphaBitFields), {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}),
     {0xEF, 0xCD, 0xAB, 0x80},
     {0xABCDEF}},
    {"ThirtyTwoBitTenBitChannelsInV5Header",
     WithMasks(HeaderOf(124, 1, 1, 32, kBiBitFields), {0x3FF00000, 0x000FFC00, 0x000003FF, 0}),
     {0x01, 0x00, 0xF8, 0x3F},
     {0xFF8000}},
    {"SixteenBitFieldsZeroMaskReadsZero",
     WithMasks(HeaderOf(52, 1, 1, 16, kBiBitFields), {0xF800, 0, 0x001F, 0}),
     {0xFF, 0xFF, 0x00, 0x00},
     {0xFF00FF}},
};

class KnownBytesTest : public ::testing::TestWithParam<KnownBytesCase> {};

TEST_P(KnownBytesTest, DecodesEachPixel) {
    const auto& param = GetParam();
    const auto bitmap = DecodeBitmap(WriteBmp(param.layout, param.pixelData));
    // A negative height marks a top-down file, but the decoded bitmap reports a positive one, so
    // the sign is dropped before comparing.
    const int height = param.layout.height < 0 ? -param.layout.height : param.layout.height;
    EXPECT_TRUE(HasColours(bitmap, param.layout.width, height, param.expected));
}

// The case name becomes part of the test name, so names in a table must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bitmaps, KnownBytesTest, ::testing::ValuesIn(kKnownBytesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Every header size and depth, through the test writer ----

struct RoundTripCase {
    const char* name;
    std::uint32_t headerSize;
    int bits;
    std::uint32_t coloursUsed;  // 0: the full table of 2^bits entries
    int width;
    int height;
    bool topDown;
};

void PrintTo(const RoundTripCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Widths are picked around row boundaries. At 1 bit, 31 pixels fit one 4-byte word while 33 need 5
// bytes and so a row of 8. The cases with fewer colours than the depth allows check that the pixel
// data is found after a short table.
const RoundTripCase kRoundTripCases[] = {
    {"Core12OneBit", 12, 1, 0, 13, 3, false},
    {"Core12FourBit", 12, 4, 0, 5, 7, false},
    {"Core12EightBit", 12, 8, 0, 3, 2, false},
    {"Core12TwentyFourBit", 12, 24, 0, 7, 3, false},
    {"Os2Short16EightBit", 16, 8, 0, 9, 4, false},
    {"Os2Short16TwentyFourBit", 16, 24, 0, 1, 1, false},
    {"Os2Full64OneBit", 64, 1, 2, 31, 2, false},
    {"Os2Full64FourBitFewColours", 64, 4, 12, 7, 5, false},
    {"Info40OneBit33Wide", 40, 1, 0, 33, 3, false},
    {"Info40FourBitFewColours", 40, 4, 5, 9, 3, false},
    {"Info40EightBitFewColours", 40, 8, 20, 6, 5, false},
    {"Info40TwentyFourBitTopDown", 40, 24, 0, 5, 3, true},
    {"Info40ThirtyTwoBit", 40, 32, 0, 3, 4, false},
    {"V2Header52EightBitTopDown", 52, 8, 256, 3, 3, true},
    {"V3Header56FourBit1x1", 56, 4, 16, 1, 1, false},
    {"V4Header108OneBitTopDown", 108, 1, 2, 17, 2, true},
    {"V5Header124EightBit", 124, 8, 100, 11, 3, false},
    {"V5Header124TwentyFourBit", 124, 24, 0, 6, 2, false},
};

// Entry 0 white and entry 1 black, so that a decoder that gives index 0 the darker colour is caught everywhere.
std::vector<std::uint32_t> MakePalette(std::uint32_t count) {
    // The count must be at least 2, since entries 0 and 1 are overwritten after the loop without a
    // check. The others differ in all three channels: entry 2 is 0x203040 + 2 * 0x010305 =
    // 0x22364A.
    std::vector<std::uint32_t> palette(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        palette[index] = (0x203040 + index * 0x010305) & 0xFFFFFF;
    }
    palette[0] = 0xFFFFFF;
    palette[1] = 0x000000;
    return palette;
}

// Gives x and y different weights, so swapped axes or mirrored rows show up: (1, 0) is 0x123649
// but (0, 1) is 0x123BF7. The x * y term keeps one row from being another with a constant added.
std::uint32_t PatternColour(int x, int y) {
    return static_cast<std::uint32_t>(0x123456 + x * 0x1F3 + y * 0x7A1 + x * y * 0x10101) & 0xFFFFFF;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, EveryPixelHasItsColour) {
    const auto& param = GetParam();
    BmpSpec layout = HeaderOf(param.headerSize, param.width, param.topDown ? -param.height : param.height, param.bits);
    std::vector<std::uint32_t> values;
    std::vector<std::uint32_t> expected;
    // std::min keeps the shift within range, as 1u << 32 would be undefined for 32-bit pixels. For
    // 24 and 32 bits the palette is still built but not written to the file.
    const std::uint32_t paletteSize = param.coloursUsed != 0 ? param.coloursUsed : 1u << std::min(param.bits, 8);
    const auto palette = MakePalette(paletteSize);
    if (param.bits <= 8) {
        layout = WithPalette(layout, palette, param.coloursUsed);
    }
    // Values and expected colours are both gathered from the top row down; PackPixels is told
    // through topDown which order the file wants.
    for (int y = 0; y < param.height; ++y) {
        for (int x = 0; x < param.width; ++x) {
            if (param.bits <= 8) {
                // The remainder keeps the index inside a short table. With 5 colours, x = 2 and y
                // = 1 give 14 + 13 + 2 = 29, and 29 % 5 is entry 4.
                const std::uint32_t index = static_cast<std::uint32_t>(x * 7 + y * 13 + x * y) % paletteSize;
                values.push_back(index);
                expected.push_back(palette[index]);
            } else {
                // A 32-bit pixel's top byte is alpha or unused: it must not show.
                values.push_back(PatternColour(x, y) | 0x5A000000);
                expected.push_back(PatternColour(x, y));
            }
        }
    }
    // The topDown flag given to PackPixels must agree with the sign of the height in the layout,
    // or the picture would come out upside down.
    const auto file = WriteBmp(layout, PackPixels(param.width, param.height, param.bits, values, param.topDown));
    EXPECT_TRUE(HasColours(DecodeBitmap(file), param.width, param.height, expected));
}

INSTANTIATE_TEST_SUITE_P(Variants, RoundTripTest, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- RLE streams, written out escape by escape ----

// Digits in the expected pictures are entries of this palette; entry 0 is also what unset pixels show.
const std::vector<std::uint32_t> kRlePalette = {0x101010, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};

// Holds an RLE stream in file order, which starts at the bottom row, and the picture it should
// draw, written from the top with one digit per pixel.
struct RleCase {
    const char* name;
    int bits;
    int width;
    int height;
    Bytes stream;
    std::vector<std::string> picture;  // rows from the top
};

void PrintTo(const RleCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Any depth other than 8 is written as RLE4. The table holds just the entries of kRlePalette, so
// its count goes into the header instead of the 0 that stands for a full table.
Bytes RleFile(int bits, int width, int height, const Bytes& stream) {
    BmpSpec layout = WithPalette(HeaderOf(40, width, height, bits, bits == 8 ? kBiRle8 : kBiRle4), kRlePalette,
                                 static_cast<std::uint32_t>(kRlePalette.size()));
    return WriteBmp(layout, stream);
}

// The decoded picture as digits of kRlePalette ("?" for any other colour), for readable failures.
std::vector<std::string> AsDigits(const DecodedBitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.height; ++y) {
        std::string row;
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint32_t colour = bitmap.colours[static_cast<std::size_t>(y * bitmap.width + x)];
            const auto entry = std::find(kRlePalette.begin(), kRlePalette.end(), colour);
            // One character per pixel is enough while the palette has at most ten entries, since
            // the digit is the entry's distance from the start: 0x00FF00 is entry 2 and gives '2'.
            row += entry == kRlePalette.end() ? '?' : static_cast<char>('0' + (entry - kRlePalette.begin()));
        }
        rows.push_back(row);
    }
    return rows;
}

// A pair with a non-zero first byte is a run; a zero first byte starts an escape: 0 ends the line,
// 1 ends the bitmap, 2 is a move right and up, and 3 or more is an absolute run padded to an even
// number of bytes. Pixels past the right edge are dropped, but their bytes still have to be
// consumed. In a picture 2 wide, 00 03 01 02 03 00 draws 1 and 2, drops 3 and skips the padding.
// An RLE4 run alternates its two nibbles, so 05 12 draws 1 2 1 2 1.
const RleCase kRleCases[] = {
    {"Rle8RunsDeltaAbsoluteAndEscapes",
     8,
     4,
     3,
     {0x03, 0x01, 0x00, 0x00,                          // bottom row: three of entry 1, end of line
      0x00, 0x02, 0x01, 0x00, 0x02, 0x02, 0x00, 0x00,  // one right, two of entry 2, end of line
      0x00, 0x03, 0x03, 0x02, 0x01, 0x00,              // absolute run 3 2 1 and its padding byte
      0x00, 0x01},
     {"3210",  //
      "0220",  //
      "1110"}},
    {"Rle8DeltaUpKeepsColumn",
     8,
     3,
     3,
     {0x01, 0x01, 0x00, 0x02, 0x01, 0x01, 0x01, 0x02, 0x00, 0x01},
     {"000",  //
      "002",  //
      "100"}},
    {"Rle8EndOfBitmapEarlyLeavesEntryZero",
     8,
     3,
     2,
     {0x01, 0x02, 0x00, 0x01},
     {"000",  //
      "200"}},
    {"Rle8EncodedRunPastRightEdgeDoesNotWrap",
     8,
     3,
     2,
     {0x05, 0x01, 0x00, 0x00, 0x01, 0x02, 0x00, 0x01},
     {"200",  //
      "111"}},
    {"Rle8AbsoluteRunPastRightEdgeKeepsItsPadding",
     8,
     2,
     2,
     {0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x02, 0x03, 0x00, 0x01},
     {"33",  //
      "12"}},
    {"Rle8DeltaPastRightEdge", 8, 3, 1, {0x01, 0x01, 0x00, 0x02, 0x05, 0x00, 0x02, 0x02, 0x00, 0x01}, {"100"}},
    {"Rle8EndOfLinePastLastRowIgnoresTheRest", 8, 2, 1, {0x02, 0x01, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01}, {"11"}},
    {"Rle8DeltaPastLastRowIgnoresTheRest",
     8,
     2,
     2,
     {0x01, 0x01, 0x00, 0x02, 0x00, 0x05, 0x02, 0x02},
     {"00",  //
      "10"}},
    {"Rle8DataEndsAfterLastPixel", 8, 2, 1, {0x02, 0x03}, {"33"}},
    {"Rle4EncodedRunAlternates", 4, 5, 1, {0x05, 0x12, 0x00, 0x01}, {"12121"}},
    {"Rle4AbsoluteOddCountPadsToWord",
     4,
     6,
     2,
     {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x00, 0x00, 0x03, 0x44, 0x00, 0x01},
     {"444000",  //
      "123450"}},
    {"Rle4EncodedRunPastRightEdge", 4, 3, 1, {0x07, 0x12, 0x00, 0x01}, {"121"}},
    {"Rle4AbsoluteRunPastRightEdge",
     4,
     2,
     2,
     {0x00, 0x03, 0x12, 0x30, 0x00, 0x00, 0x02, 0x44, 0x00, 0x01},
     {"44",  //
      "12"}},
};

class RleTest : public ::testing::TestWithParam<RleCase> {};

TEST_P(RleTest, DrawsThePicture) {
    const auto& param = GetParam();
    const auto bitmap = DecodeBitmap(RleFile(param.bits, param.width, param.height, param.stream));
    // The size is settled first, since a different size would make the comparison of digits below
    // hard to read.
    ASSERT_EQ(bitmap.width, param.width);
    ASSERT_EQ(bitmap.height, param.height);
    EXPECT_EQ(AsDigits(bitmap), param.picture);
}

INSTANTIATE_TEST_SUITE_P(Streams, RleTest, ::testing::ValuesIn(kRleCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RleEncoderCase {
    const char* name;
    int bits;
    int width;
    int height;
};

void PrintTo(const RleEncoderCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Complements RleTest: the streams come from the encoders, so these cases can be far larger than
// what is practical to write by hand, at the price of relying on encoder and decoder not sharing a
// mistake.
class RleEncoderRoundTripTest : public ::testing::TestWithParam<RleEncoderCase> {};

TEST_P(RleEncoderRoundTripTest, DecodesWhatWasEncoded) {
    const auto& param = GetParam();
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < param.height; ++y) {
        for (int x = 0; x < param.width; ++x) {
            // Runs on the left half, changing pixels on the right, so that both kinds of run are written.
            const int index = x < param.width / 2 ? (x / 4 + y) % 6 : (x * 7 + y) % 6;
            indices.push_back(static_cast<std::uint8_t>(index));
            expected.push_back(kRlePalette[static_cast<std::size_t>(index)]);
        }
    }
    // The indices are in top-down order, as is expected; the encoder has to produce the bottom-up
    // order of the stream.
    const Bytes stream = param.bits == 8 ? test_support::EncodeRle8(param.width, param.height, indices)
                                         : test_support::EncodeRle4(param.width, param.height, indices);
    EXPECT_TRUE(HasColours(DecodeBitmap(RleFile(param.bits, param.width, param.height, stream)), param.width,
                           param.height, expected));
}

// The 600-pixel case is there for the count byte, which holds at most 255: its right half has 300
// pixels that differ from their neighbours, more than a single absolute run can carry.
INSTANTIATE_TEST_SUITE_P(Encoders, RleEncoderRoundTripTest,
                         ::testing::Values(RleEncoderCase{"Rle8", 8, 37, 5}, RleEncoderCase{"Rle4", 4, 23, 4},
                                           RleEncoderCase{"Rle8Wide", 8, 600, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Files the decoder refuses, each with its message ----

struct BadCase {
    // The build function is called inside the test, so the table holds recipes and not finished
    // files. The message is compared as a whole, not as a part of the error text.
    const char* name;
    std::function<Bytes()> build;
    const char* message;
};

void PrintTo(const BadCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// A 2 x 2 24-bit bitmap with the given change, followed by plenty of zero bytes as pixel data.
Bytes Changed(const std::function<void(BmpSpec&)>& change, std::size_t pixelBytes = 256) {
    // The change is applied to an otherwise complete layout just before writing, so it can replace
    // single fields or the whole layout. A 2 x 2 24-bit picture needs only 16 pixel bytes, so the
    // default 256 keep a case from failing merely for lack of data.
    BmpSpec layout = HeaderOf(40, 2, 2, 24);
    change(layout);
    return WriteBmp(layout, Bytes(pixelBytes, 0));
}

// Works on its own copy, so a caller can cut the same file again and again. The count must not
// exceed the file's size, because resize would then append zeros instead of cutting.
Bytes FirstBytes(Bytes file, std::size_t count) {
    file.resize(count);
    return file;
}

// Supplies exactly the pixel bytes the size calls for, with rows rounded up to 4 bytes: 3 pixels
// take 9 bytes, rounded to 12, so 3 x 2 needs 24. That makes a cut at a chosen byte land where the
// case says.
Bytes ValidRgb24(int width, int height) {
    return Changed(
        [&](BmpSpec& layout) {
            layout.width = width;
            layout.height = height;
        },
        static_cast<std::size_t>((width * 3 + 3) / 4 * 4 * height));
}

// Uses a palette of two entries because the cases look at the outcome and not at colours. The
// stream may be tiny or empty however large the claimed size is, as RLE data has no fixed length.
Bytes RleBytes(int width, int height, int bits, const Bytes& stream, bool topDown = false) {
    BmpSpec layout = WithPalette(HeaderOf(40, width, topDown ? -height : height, bits, bits == 8 ? kBiRle8 : kBiRle4),
                                 {0x000000, 0xFFFFFF}, 2);
    return WriteBmp(layout, stream);
}

// A file that ends too soon is expected to give kStreamRead and a field with an unacceptable value
// kNotValid, while an oversized picture names its dimensions. LowestHeight uses INT32_MIN, whose
// magnitude does not fit in a signed 32-bit integer, so the expected text has to show 2147483648.
const BadCase kBadCases[] = {
    // The file header and the magic.
    {"EmptyFile", [] { return Bytes{}; }, kStreamRead},
    {"CutInsideFileHeader", [] { return FirstBytes(ValidRgb24(2, 2), 10); }, kStreamRead},
    {"WrongMagic", [] { return Changed([](BmpSpec& layout) { layout.magic[1] = 'A'; }); }, kNotValid},
    {"LowerCaseMagic",
     [] {
         return Changed([](BmpSpec& layout) {
             layout.magic[0] = 'b';
             layout.magic[1] = 'm';
         });
     },
     kNotValid},
    // The info header.
    {"CutInsideHeaderSizeField", [] { return FirstBytes(ValidRgb24(2, 2), 16); }, kStreamRead},
    {"CutInsideInfoHeader", [] { return FirstBytes(ValidRgb24(2, 2), 30); }, kStreamRead},
    {"CutInsideV5Header",
     [] { return FirstBytes(Changed([](BmpSpec& layout) { layout.headerSize = 124; }), 14 + 100); }, kStreamRead},
    {"HeaderSizeZero", [] { return Changed([](BmpSpec& layout) { layout.headerSize = 0; }); }, kNotValid},
    {"HeaderSize41", [] { return Changed([](BmpSpec& layout) { layout.headerSize = 41; }); }, kNotValid},
    {"HeaderSizeHuge", [] { return Changed([](BmpSpec& layout) { layout.headerSize = 200; }); }, kNotValid},
    {"PlanesZero", [] { return Changed([](BmpSpec& layout) { layout.planes = 0; }); }, kNotValid},
    {"PlanesTwo", [] { return Changed([](BmpSpec& layout) { layout.planes = 2; }); }, kNotValid},
    {"BitDepthZero", [] { return Changed([](BmpSpec& layout) { layout.bitsPerPixel = 0; }); }, kNotValid},
    {"BitDepthTwo", [] { return Changed([](BmpSpec& layout) { layout.bitsPerPixel = 2; }); }, kNotValid},
    {"BitDepthSeven", [] { return Changed([](BmpSpec& layout) { layout.bitsPerPixel = 7; }); }, kNotValid},
    {"BitDepth64", [] { return Changed([](BmpSpec& layout) { layout.bitsPerPixel = 64; }); }, kNotValid},
    {"CoreHeaderSixteenBits",
     [] {
         return Changed([](BmpSpec& layout) {
             layout.headerSize = 12;
             layout.bitsPerPixel = 16;
         });
     },
     kNotValid},
    {"Rle8WithFourBits",
     [] {
         return Changed([](BmpSpec& layout) {
             layout.compression = kBiRle8;
             layout.bitsPerPixel = 4;
         });
     },
     kNotValid},
    {"Rle4WithEightBits",
     [] {
         return Changed([](BmpSpec& layout) {
             layout.compression = kBiRle4;
             layout.bitsPerPixel = 8;
         });
     },
     kNotValid},
    {"BitFieldsWith24Bits", [] { return Changed([](BmpSpec& layout) { layout.compression = kBiBitFields; }); },
     kNotValid},
    {"BitFieldsWithEightBits",
     [] {
         return Changed([](BmpSpec& layout) {
             layout.compression = kBiBitFields;
             layout.bitsPerPixel = 8;
         });
     },
     kNotValid},
    {"JpegCompression", [] { return Changed([](BmpSpec& layout) { layout.compression = 4; }); }, kNotValid},
    {"PngCompression", [] { return Changed([](BmpSpec& layout) { layout.compression = 5; }); }, kNotValid},
    {"UnknownCompression", [] { return Changed([](BmpSpec& layout) { layout.compression = 7; }); }, kNotValid},
    {"Os2HuffmanCompression",
     [] {
         return Changed([](BmpSpec& layout) {
             layout.headerSize = 64;
             layout.compression = 3;
             layout.bitsPerPixel = 1;
         });
     },
     kNotValid},
    {"TopDownRle8",
     [] {
         // The stream is a bare end-of-bitmap escape, which a bottom-up file may consist of, so
         // the negative height is what gets this one refused.
         return RleBytes(2, 2, 8, {0x00, 0x01}, true);
     },
     kNotValid},
    // The picture's size.
    {"ZeroWidth", [] { return Changed([](BmpSpec& layout) { layout.width = 0; }); }, kNotValid},
    {"NegativeWidth", [] { return Changed([](BmpSpec& layout) { layout.width = -2; }); }, kNotValid},
    {"ZeroHeight", [] { return Changed([](BmpSpec& layout) { layout.height = 0; }); }, kNotValid},
    {"WidthOverLimit",
     [] {
         // One pixel past the side limit of 32768, with a height of 1 so that the total stays far
         // below the pixel limit and the side check is the one that answers.
         return Changed([](BmpSpec& layout) {
             layout.width = 32769;
             layout.height = 1;
         });
     },
     "The picture is too large: 32769 x 1 pixels, more than 32768 on a side"},
    {"TopDownHeightOverLimit", [] { return Changed([](BmpSpec& layout) { layout.height = -32769; }); },
     "The picture is too large: 2 x 32769 pixels, more than 32768 on a side"},
    {"LowestHeight", [] { return Changed([](BmpSpec& layout) { layout.height = INT32_MIN; }); },
     "The picture is too large: 2 x 2147483648 pixels, more than 32768 on a side"},
    {"HugeRleClaimOverPixelLimit",
     [] {
         // Both sides are within 32768, but 8192 * 8193 = 67117056 exceeds the 67108864 pixels
         // allowed, by exactly one row.
         return RleBytes(8192, 8193, 8, {0x00, 0x01});
     },
     "The picture is too large: 8192 x 8193 pixels, more than 67108864 in all"},
    {"HugeRleClaimOverSideLimit",
     [] {
         // Breaks both limits, and the side limit is the one reported. The product is 2^32, which
         // would wrap to zero in 32 bits, so the total alone must not be relied on here.
         return RleBytes(65536, 65536, 4, {0x00, 0x01});
     },
     "The picture is too large: 65536 x 65536 pixels, more than 32768 on a side"},
    // Channel masks.
    {"MaskNotContiguous",
     [] {
         return Changed([](BmpSpec& layout) {
             layout.compression = kBiBitFields;
             layout.bitsPerPixel = 16;
             // The red mask 0xF0F0 has two separate groups of set bits, so a single shift could
             // not extract the channel.
             layout.masks = {0xF0F0, 0x0F00, 0x000F, 0};
         });
     },
     kNotValid},
    {"MaskWiderThanSixteenBits",
     [] {
         return Changed([](BmpSpec& layout) {
             layout.compression = kBiBitFields;
             layout.bitsPerPixel = 16;
             // The red mask lies wholly above bit 15 and so outside a 16-bit pixel.
             layout.masks = {0x1F0000, 0x07E0, 0x001F, 0};
         });
     },
     kNotValid},
    {"CutInsideMasksAfterHeader",
     [] {
         // With a 40-byte header the masks follow it. Six bytes leave the first mask whole and the
         // second cut in half.
         return FirstBytes(Changed([](BmpSpec& layout) {
                               layout.compression = kBiBitFields;
                               layout.bitsPerPixel = 32;
                           }),
                           14 + 40 + 6);
     },
     kStreamRead},
    // The colour table.
    {"CutInsideColourTable",
     [] {
         // Leaves 100 whole entries of 4 bytes and half of the next one.
         return FirstBytes(
             Changed([](BmpSpec& layout) { layout = WithPalette(HeaderOf(40, 2, 2, 8), MakePalette(256)); }),
             14 + 40 + 4 * 100 + 2);
     },
     kStreamRead},
    {"CutInsideShortColourTable",
     [] {
         // Three entries take 12 bytes, so 9 end inside the last. The count in the header matters
         // here: the table is short by declaration, and then cut as well.
         return FirstBytes(
             Changed([](BmpSpec& layout) { layout = WithPalette(HeaderOf(40, 2, 2, 4), MakePalette(3), 3); }),
             14 + 40 + 9);
     },
     kStreamRead},
    {"CutInsideCoreColourTable",
     [] {
         // Entries after a 12-byte header are 3 bytes long, so this keeps 15 of 16 entries and one
         // byte of the last.
         return FirstBytes(
             Changed([](BmpSpec& layout) { layout = WithPalette(HeaderOf(12, 2, 2, 4), MakePalette(16)); }),
             14 + 12 + 3 * 15 + 1);
     },
     kStreamRead},
    // Where the pixels are.
    {"PixelOffsetInsideHeader", [] { return Changed([](BmpSpec& layout) { layout.pixelOffset = 20; }); }, kNotValid},
    {"PixelOffsetPastEnd", [] { return Changed([](BmpSpec& layout) { layout.pixelOffset = 100000; }); }, kNotValid},
    {"CutInsidePixelData", [] { return FirstBytes(ValidRgb24(3, 2), 14 + 40 + 12 + 5); }, kStreamRead},
    {"HugeClaimedPixelData",
     [] {
         // Exactly 67108864 pixels, so the size limits let it through. It then needs 8192 rows of
         // 24576 bytes, against the 256 present, and is refused for missing data.
         return Changed([](BmpSpec& layout) {
             layout.width = 8192;
             layout.height = 8192;
         });
     },
     kStreamRead},
    // RLE data that ends too soon.
    {"RleCutInsideEscape",
     [] {
         // The row is already full, yet the lone zero byte begins an escape that has no second
         // byte, so this is an error. Rle8DataEndsAfterLastPixel shows that ending cleanly at the
         // same point is accepted.
         return RleBytes(2, 1, 8, {0x02, 0x01, 0x00});
     },
     kStreamRead},
    {"RleCutInsideDelta",
     [] {
         // A delta needs two bytes after its code, right and up; only the first is there.
         return RleBytes(2, 2, 8, {0x00, 0x02, 0x01});
     },
     kStreamRead},
    {"RleCutInsideAbsoluteRun",
     [] {
         return RleBytes(8, 1, 8, {0x00, 0x04, 0x01, 0x01});
     },
     kStreamRead},
    {"Rle4CutInsideAbsoluteRun",
     [] {
         // Five 4-bit pixels take 3 bytes, padded to 4, and just one of them is present.
         return RleBytes(8, 1, 4, {0x00, 0x05, 0x11});
     },
     kStreamRead},
    {"RleEndsBeforeLastRow",
     [] {
         // The end of line moves on to the second row, but neither pixels nor an end-of-bitmap
         // escape follow, so the picture is incomplete.
         return RleBytes(2, 2, 8, {0x02, 0x01, 0x00, 0x00});
     },
     kStreamRead},
    {"RleWithoutData", [] { return RleBytes(2, 2, 8, {}); }, kStreamRead},
};

class BadBitmapTest : public ::testing::TestWithParam<BadCase> {};

// A file that decodes by mistake yields "decoded", which matches none of the messages, so it fails
// here too.
TEST_P(BadBitmapTest, IsRefusedWithItsMessage) {
    EXPECT_EQ(DecodeOutcome(GetParam().build()), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadBitmapTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Truncation anywhere, and the size bounds ----

struct TruncationCase {
    const char* name;
    std::function<Bytes()> build;
};

void PrintTo(const TruncationCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// The width must make bits * width a multiple of 32, as the callers do with 1 * 32, 4 * 8 and 8 *
// 4; otherwise rows end in padding.
Bytes IndexedWithoutRowPadding(int bits, int width) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * 3);
    for (std::size_t index = 0; index < indices.size(); ++index) {
        // Keeps the index below the table size: at 1 bit the values alternate between 0 and 1.
        indices[index] = static_cast<std::uint8_t>(index % (1u << bits));
    }
    return test_support::WriteIndexedBmp(width, 3, bits, MakePalette(1u << bits), indices);
}

// The layout must have a height of 3, which the packing assumes, and a width whose rows fill whole
// words: 2 pixels of 16 bits, 4 of 24 bits or any number of 32 bits.
Bytes DirectWithoutRowPadding(const BmpSpec& layout) {
    std::vector<std::uint32_t> values(static_cast<std::size_t>(layout.width) * 3, 0x00ABCDEF);
    return WriteBmp(layout, PackPixels(layout.width, 3, layout.bitsPerPixel, values));
}

// Rows fill whole 4-byte words, so every byte of each file is needed.
const TruncationCase kTruncationCases[] = {
    {"OneBit", [] { return IndexedWithoutRowPadding(1, 32); }},
    {"FourBit", [] { return IndexedWithoutRowPadding(4, 8); }},
    {"EightBit", [] { return IndexedWithoutRowPadding(8, 4); }},
    {"CoreEightBit",
     [] {
         // Twelve pixels for 4 x 3. The last argument selects the 12-byte header with its 3-byte
         // entries, so truncation is tried on that table form as well.
         std::vector<std::uint8_t> indices(12, 7);
         return test_support::WriteIndexedBmp(4, 3, 8, MakePalette(256), indices, 12);
     }},
    {"SixteenBitFields",
     [] {
         return DirectWithoutRowPadding(WithMasks(HeaderOf(40, 2, 3, 16, kBiBitFields), {0xF800, 0x07E0, 0x001F, 0}));
     }},
    {"TwentyFourBit", [] { return DirectWithoutRowPadding(HeaderOf(124, 4, 3, 24)); }},
    {"ThirtyTwoBit", [] { return DirectWithoutRowPadding(HeaderOf(56, 3, 3, 32)); }},
};

class TruncationTest : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(TruncationTest, EveryShorterFileIsAStreamReadError) {
    const Bytes file = GetParam().build();
    // The complete file has to decode first, or errors from the shortened copies would prove
    // nothing about truncation.
    ASSERT_EQ(DecodeOutcome(file), "decoded");
    // Covers each length from empty to one byte short, and so cuts inside every header field,
    // table entry and pixel row.
    for (std::size_t size = 0; size < file.size(); ++size) {
        EXPECT_EQ(DecodeOutcome(FirstBytes(file, size)), kStreamRead) << "file cut to " << size << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, TruncationTest, ::testing::ValuesIn(kTruncationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For uncompressed data the length follows from the header, but RLE shows its end through an
// escape, so one shorter length is acceptable here.
TEST(RleTruncationTest, OnlyTheMissingEndOfBitmapIsForgiven) {
    std::vector<std::uint8_t> indices = {1, 1, 1, 2, 0, 1, 2, 2, 2, 2, 0, 0};
    for (const int bits : {4, 8}) {
        const Bytes stream =
            bits == 8 ? test_support::EncodeRle8(4, 3, indices) : test_support::EncodeRle4(4, 3, indices);
        const Bytes file = RleFile(bits, 4, 3, stream);
        ASSERT_EQ(DecodeOutcome(file), "decoded");
        for (std::size_t size = 0; size < file.size(); ++size) {
            // Two bytes less removes exactly the end-of-bitmap escape, after the last pixel has
            // been drawn. One byte less leaves half of that escape, which is an error.
            const std::string expected = size == file.size() - 2 ? "decoded" : kStreamRead;
            EXPECT_EQ(DecodeOutcome(FirstBytes(file, size)), expected)
                << bits << "-bit RLE cut to " << size << " bytes";
        }
    }
}

TEST(BitmapRowTest, LastRowMayLackItsPadding) {
    const std::vector<std::uint32_t> colours = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
    // A 24-bit row of one pixel is 3 bytes of colour and 1 of padding, so the file's last byte is
    // padding and the one before it belongs to a colour.
    const Bytes file = test_support::WriteRgb24Bmp(1, 4, colours);
    EXPECT_TRUE(HasColours(DecodeBitmap(FirstBytes(file, file.size() - 1)), 1, 4, colours));
    EXPECT_EQ(DecodeOutcome(FirstBytes(file, file.size() - 2)), kStreamRead);
}

TEST(BitmapBoundsTest, LargestPicturesPassTheHeaderChecks) {
    // RLE data may be tiny, so these headers are checked without decoding their pixels.
    const auto square = ReadBitmapLayout(RleBytes(8192, 8192, 8, {0x00, 0x01}));
    EXPECT_EQ(square.width, 8192);
    EXPECT_EQ(square.height, 8192);
    // Reaches both limits at once: the side is 32768 and 32768 * 2048 is again 67108864.
    const auto wide = ReadBitmapLayout(RleBytes(32768, 2048, 4, {0x00, 0x01}));
    EXPECT_EQ(wide.width, 32768);
    EXPECT_EQ(wide.height, 2048);
}

TEST(BitmapBoundsTest, HugeClaimsAreRefusedBeforeAllocating) {
    // The first claim is within the size limits, so it can be refused early only by comparing the
    // bytes needed with the bytes present. The second exceeds the pixel total and the third the
    // side limit.
    const Bytes claims[] = {
        Changed([](BmpSpec& layout) {
            layout.width = 8192;
            layout.height = 8192;
        }),
        Changed([](BmpSpec& layout) {
            layout.width = 16384;
            layout.height = -16384;
            layout.bitsPerPixel = 32;
        }),
        RleBytes(65536, 65536, 8, {0x00, 0x01}),
    };
    for (const Bytes& file : claims) {
        // Reset after the claims are built, so that the count covers decoding and not the making
        // of the files.
        g_largestAllocation = 0;
        EXPECT_NE(DecodeOutcome(file), "decoded");
        // One mebibyte leaves ample room for small allocations such as the error text, and lies
        // far below the 192 MiB of pixel data that the first claim describes.
        EXPECT_LT(g_largestAllocation.load(), std::size_t{1} << 20);
    }
}

TEST(BitmapTargetTest, WritesRowsAtTheStrideWithExtraBits) {
    const std::vector<std::uint32_t> colours = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    const Bytes file = test_support::WriteRgb24Bmp(2, 2, colours);
    // Two rows of three pixels for a picture two pixels wide. The filler value makes a write to
    // the spare third pixel visible.
    std::vector<std::uint32_t> buffer(2 * 3, 0x12345678);
    // The target is the buffer, its stride counted in pixels and not bytes, and bits to be set in
    // each written pixel. With a stride of 3 the second row begins at buffer[3], and 0x102030 is
    // stored as 0xFF102030.
    DecodeBitmapPixels(file, ReadBitmapLayout(file), {buffer.data(), 3, 0xFF000000});
    EXPECT_EQ(buffer[0], 0xFF102030u);
    EXPECT_EQ(buffer[1], 0xFF405060u);
    EXPECT_EQ(buffer[2], 0x12345678u) << "the stride's spare pixel was written";
    EXPECT_EQ(buffer[3], 0xFF708090u);
    EXPECT_EQ(buffer[4], 0xFFA0B0C0u);
    EXPECT_EQ(buffer[5], 0x12345678u) << "the stride's spare pixel was written";
}

}  // namespace
}  // namespace mikropic
