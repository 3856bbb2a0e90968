#include "glyphs/drawn_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "glyphs/mikrosha_font.h"
#include "support/synthetic_font.h"

namespace mikropic {
namespace {

using test_support::FontPageOf;
using test_support::GlyphArt;
using CodePair = std::pair<int, int>;

// The codes whose glyphs are one shape: the empty block and the space, and each Latin capital with the Cyrillic
// capital written alike, which lies where KOI-7 puts it (А 61, В 77, Е 65, К 6B, М 6D, Н 6E, О 6F, Р 72, С 73,
// Т 74, Х 68).
const std::vector<CodePair> kSameShapes = {{0x00, 0x20}, {0x41, 0x61}, {0x42, 0x77}, {0x43, 0x73},
                                           {0x45, 0x65}, {0x48, 0x6E}, {0x4B, 0x6B}, {0x4D, 0x6D},
                                           {0x4F, 0x6F}, {0x50, 0x72}, {0x54, 0x74}, {0x58, 0x68}};

TEST(DrawnFont, TellsEveryCodeFromEveryOtherButTheLettersWrittenAlike) {
    const FontGlyphs& glyphs = DrawnFontGlyphs();
    std::vector<CodePair> alike;
    for (int code = 0; code < kGlyphCodes; ++code) {
        for (int other = code + 1; other < kGlyphCodes; ++other) {
            if (glyphs[static_cast<std::size_t>(code)] == glyphs[static_cast<std::size_t>(other)]) {
                alike.emplace_back(code, other);
            }
        }
    }
    std::sort(alike.begin(), alike.end());
    std::vector<CodePair> expected = kSameShapes;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(alike, expected);
}

// Written out as a font file, the drawing passes the checks a machine's font file must pass, its block codes
// included, and reads back as drawn: the window may use it wherever it uses the user's font.
TEST(DrawnFont, IsAFontTheMachinesChecksAccept) {
    Bytes file = FontPageOf(DrawnFontGlyphs());
    file.resize(FontFileBytes(MachineId::Mikrosha), static_cast<char>(0xFF));
    EXPECT_EQ(MikroshaFont::fromFile(file).glyphs(), DrawnFontGlyphs());
}

// Letters, digits and punctuation leave the rightmost dot and the lowest line dark, so that a word's letters and
// a caption's rows stand apart; only the descenders and the underscore reach the lowest line.
TEST(DrawnFont, KeepsTheCharactersOffTheirNeighbours) {
    const std::vector<int> reachingBelow = {0x2C, 0x5F, 0x63, 0x64, 0x7D};
    const std::vector<int> reachingRight = {0x5F, 0x7D};
    for (int code = 0x20; code < 0x7F; ++code) {
        const GlyphLines& glyph = DrawnFontGlyphs()[static_cast<std::size_t>(code)];
        const bool mayReachBelow = std::count(reachingBelow.begin(), reachingBelow.end(), code) > 0;
        const bool mayReachRight = std::count(reachingRight.begin(), reachingRight.end(), code) > 0;
        const bool reachesRight =
            std::any_of(glyph.begin(), glyph.end(), [](std::uint8_t line) { return IsDotLit(line, kCellDots - 1); });
        EXPECT_TRUE(mayReachBelow || glyph[kGlyphLines - 1] == 0) << "code " << code << "\n" << GlyphArt(glyph);
        EXPECT_TRUE(mayReachRight || !reachesRight) << "code " << code << "\n" << GlyphArt(glyph);
    }
}

}  // namespace
}  // namespace mikropic
