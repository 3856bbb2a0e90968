#include "glyphs/mikrosha_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "support/synthetic_font.h"

namespace mikropic {
namespace {

using test_support::GlyphArt;
using test_support::kSlashCode;
using test_support::SyntheticFontFile;
using test_support::SyntheticGlyphs;

std::string RefusalOf(const Bytes& file) {
    try {
        MikroshaFont::fromFile(file);
    } catch (const Error& error) {
        return error.what();
    }
    return "accepted";
}

struct FaultCase {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* refusal;
};

class FontFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FontFaults, AreRefusedWithTheReason) {
    Bytes file = SyntheticFontFile();
    GetParam().spoil(file);
    EXPECT_EQ(RefusalOf(file), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    MikroshaFont, FontFaults,
    ::testing::Values(
        FaultCase{"Empty", [](Bytes& file) { file.clear(); }, "Not a Mikrosha font: it holds 0 bytes, not 2048"},
        FaultCase{"OneByteShort", [](Bytes& file) { file.pop_back(); },
                  "Not a Mikrosha font: it holds 2047 bytes, not 2048"},
        FaultCase{"OnePageOnly", [](Bytes& file) { file.resize(1024); },
                  "Not a Mikrosha font: it holds 1024 bytes, not 2048"},
        FaultCase{"OneByteLonger", [](Bytes& file) { file += '\xFF'; },
                  "Not a Mikrosha font: it holds 2049 bytes, not 2048"},
        FaultCase{"Bit7ClearOnPage1", [](Bytes& file) { file[0x7FF] = static_cast<char>(file[0x7FF] & 0x7F); },
                  "Not a Mikrosha font: bits 7 and 6 of byte 0x7FF are not both 1"},
        FaultCase{"Bit6ClearInALetter",
                  [](Bytes& file) { file[0x41 * 8 + 2] = static_cast<char>(file[0x41 * 8 + 2] & 0xBF); },
                  "Not a Mikrosha font: bits 7 and 6 of byte 0x20A are not both 1"},
        // A font stored lit-is-1 instead of inverted: the blank code 0x00 then draws a full cell.
        FaultCase{"NotInverted",
                  [](Bytes& file) {
                      for (char& byte : file) {
                          byte = static_cast<char>(byte ^ 0x3F);
                      }
                  },
                  "Not a Mikrosha font: code 0x00 does not draw its block character on line 0"},
        FaultCase{"OneDotOfABlock",
                  [](Bytes& file) { file[0x05 * 8 + 6] = static_cast<char>(file[0x05 * 8 + 6] ^ 0x01); },
                  "Not a Mikrosha font: code 0x05 does not draw its block character on line 6"},
        FaultCase{"LastBlockCode",
                  [](Bytes& file) { file[0x17 * 8 + 7] = static_cast<char>(file[0x17 * 8 + 7] | 0x20); },
                  "Not a Mikrosha font: code 0x17 does not draw its block character on line 7"},
        // Bottom-left and bottom-right swapped, as a font ordered by bit value would have them.
        FaultCase{"BottomQuartersSwapped",
                  [](Bytes& file) {
                      for (int line = 4; line < 8; ++line) {
                          std::swap(file[static_cast<std::size_t>(0x04 * 8 + line)],
                                    file[static_cast<std::size_t>(0x10 * 8 + line)]);
                      }
                  },
                  "Not a Mikrosha font: code 0x04 does not draw its block character on line 4"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Only the sixteen block codes are held to the block table, and page 1 is never looked at beyond its bits 7–6.
TEST(MikroshaFont, AcceptsAnyOtherGlyphs) {
    Bytes file = SyntheticFontFile();
    file[0x08 * 8] = static_cast<char>(0xC0);  // 0x08 shares bit 3, not a block code: a full first line is fine
    file[0x400 + 0x05 * 8] = static_cast<char>(0xFF);
    EXPECT_EQ(RefusalOf(file), "accepted");
}

TEST(MikroshaFont, ReadsPageZeroWithLitDotsFromClearBits) {
    const MikroshaFont font = MikroshaFont::fromFile(SyntheticFontFile());
    const FontGlyphs expected = SyntheticGlyphs();
    for (int code = 0; code < kGlyphCodes; ++code) {
        EXPECT_EQ(GlyphArt(font.glyphs()[static_cast<std::size_t>(code)]),
                  GlyphArt(expected[static_cast<std::size_t>(code)]))
            << "code " << code;
    }
    EXPECT_EQ(GlyphArt(font.glyphs()[kSlashCode]), ".....#\n....#.\n....#.\n...#..\n..#...\n.#....\n.#....\n#.....\n");
}

// Each glyph once, by its lowest code: blank only as 0x00, the slash as 0x2F and not as its copy at 0x60.
TEST(MikroshaFont, ListsEachDistinctGlyphByItsLowestCode) {
    const MikroshaFont font = MikroshaFont::fromFile(SyntheticFontFile());
    const std::vector<std::uint8_t> expected = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10,
                                                0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x28, 0x29,
                                                0x2B, 0x2D, 0x2F, 0x4F, 0x58, 0x5C, 0x5F, 0x7C};
    EXPECT_EQ(font.distinctCodes(), expected);
}

// The Radio-86RK's character generator, as emulators keep it, is one page: the Mikrosha's page 0 alone reads as
// the same glyphs, and a file of the other machine's size is refused in the machine's name.
TEST(MikroshaFont, ReadsTheRadio86sOnePageFont) {
    const Bytes pageZero = SyntheticFontFile().substr(0, kFontPageBytes);
    const MikroshaFont font = MikroshaFont::fromFile(pageZero, MachineId::Radio86);
    EXPECT_EQ(font.glyphs(), MikroshaFont::fromFile(SyntheticFontFile()).glyphs());
    EXPECT_EQ(FontFileBytes(MachineId::Mikrosha), static_cast<std::size_t>(kFontFileBytes));
    EXPECT_EQ(FontFileBytes(MachineId::Radio86), 1024u);
    EXPECT_EQ(RefusalOf(pageZero), "Not a Mikrosha font: it holds 1024 bytes, not 2048");
    try {
        MikroshaFont::fromFile(SyntheticFontFile(), MachineId::Radio86);
        ADD_FAILURE() << "a two-page file was taken for the Radio-86RK";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Not a Radio-86RK font: it holds 2048 bytes, not 1024");
    }
}

}  // namespace
}  // namespace mikropic
