#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/character_cell.h"

namespace mikropic::test_support {

// A font drawn by the tests, laid out like the target's font files; nothing in it comes from the machine.
// Page 0: the sixteen block characters at their codes, the line-art glyphs below at theirs, code 0x60 a second
// slash (a duplicate, as real fonts have), every other code blank. Page 1: a chequer at every code, which no
// screen may show.
struct DrawnGlyph {
    std::uint8_t code;
    std::array<const char*, kGlyphLines> lines;  // '#' lit, '.' dark
};

inline const std::vector<DrawnGlyph>& LineArtGlyphs() {
    static const std::vector<DrawnGlyph> glyphs = {
        {0x2F, {".....#", "....#.", "....#.", "...#..", "..#...", ".#....", ".#....", "#....."}},
        {0x5C, {"#.....", ".#....", ".#....", "..#...", "...#..", "....#.", "....#.", ".....#"}},
        {0x28, {"...#..", "..#...", ".#....", ".#....", ".#....", ".#....", "..#...", "...#.."}},
        {0x29, {"..#...", "...#..", "....#.", "....#.", "....#.", "....#.", "...#..", "..#..."}},
        {0x5F, {"......", "......", "......", "......", "......", "......", "......", "######"}},
        {0x2D, {"......", "......", "......", "######", "......", "......", "......", "......"}},
        {0x7C, {"..#...", "..#...", "..#...", "..#...", "..#...", "..#...", "..#...", "..#..."}},
        {0x4F, {"......", ".####.", "#....#", "#....#", "#....#", "#....#", ".####.", "......"}},
        {0x2B, {"......", "..#...", "..#...", "#####.", "..#...", "..#...", "......", "......"}},
        {0x58, {"#....#", ".#..#.", "..##..", "..##..", "..##..", "..##..", ".#..#.", "#....#"}},
    };
    return glyphs;
}

inline constexpr std::uint8_t kDuplicateSlashCode = 0x60;
inline constexpr std::uint8_t kSlashCode = 0x2F;

inline std::uint8_t LineFromArt(const char* art) {
    std::uint8_t dots = 0;
    for (int dot = 0; dot < kCellDots; ++dot) {
        dots = static_cast<std::uint8_t>(dots << 1 | (art[dot] == '#' ? 1 : 0));
    }
    return dots;
}

// A glyph drawn as the drawings above draw it, a line of text a glyph line, for failures a person can read.
inline std::string GlyphArt(const GlyphLines& glyph) {
    std::string art;
    for (const std::uint8_t line : glyph) {
        for (int dot = 0; dot < kCellDots; ++dot) {
            art += IsDotLit(line, dot) ? '#' : '.';
        }
        art += '\n';
    }
    return art;
}

// The glyphs of page 0, lit dots set.
inline FontGlyphs SyntheticGlyphs() {
    FontGlyphs glyphs{};
    // Block characters: the top half lights its left three dots for 0x01 and its right three for 0x02, the
    // bottom half its left for 0x10 and its right for 0x04.
    for (const std::uint8_t code :
         {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}) {
        const auto top = static_cast<std::uint8_t>(((code & 0x01) != 0 ? 070 : 0) | ((code & 0x02) != 0 ? 007 : 0));
        const auto bottom = static_cast<std::uint8_t>(((code & 0x10) != 0 ? 070 : 0) | ((code & 0x04) != 0 ? 007 : 0));
        glyphs[code] = {top, top, top, top, bottom, bottom, bottom, bottom};
    }
    for (const DrawnGlyph& drawn : LineArtGlyphs()) {
        for (int line = 0; line < kGlyphLines; ++line) {
            glyphs[drawn.code][static_cast<std::size_t>(line)] =
                LineFromArt(drawn.lines[static_cast<std::size_t>(line)]);
        }
    }
    glyphs[kDuplicateSlashCode] = glyphs[kSlashCode];
    return glyphs;
}

// Page 0 of a font file holding the glyphs: dots stored inverted (0 lit) in bits 5..0, bits 7 and 6 set.
inline Bytes FontPageOf(const FontGlyphs& glyphs) {
    Bytes page;
    for (const GlyphLines& glyph : glyphs) {
        for (const std::uint8_t line : glyph) {
            page += static_cast<char>(0xC0 | (~line & 0x3F));
        }
    }
    return page;
}

// The 2048-byte file.
inline Bytes SyntheticFontFile() {
    Bytes file = FontPageOf(SyntheticGlyphs());
    for (int code = 0; code < kGlyphCodes; ++code) {
        for (int line = 0; line < kGlyphLines; ++line) {
            file += static_cast<char>(0xC0 | (line % 2 == 0 ? 0x2A : 0x15));
        }
    }
    return file;
}

}  // namespace mikropic::test_support
