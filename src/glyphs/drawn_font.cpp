#include "glyphs/drawn_font.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace mikropic {

namespace {

// The glyphs other than the block characters, drawn eight to a band of eight lines, "X" a lit dot. The bands
// start at the codes of kBandStarts; within a band the glyphs stand in rising order of code, one space apart.
// Letters keep the rightmost dot and the lowest line dark, so that neighbours stand apart; only the descenders
// (Ц, Д, Щ, the comma), the underscore and the signs that join their neighbours reach them.
constexpr std::array<std::string_view, 112> kDrawnBands = {
    // 08 ←      09 ─      0A │      0B ┼      0C ┌      0D ┐      0E └      0F ┘
    "...... ...... ..X... ..X... ...... ...... ..X... ..X...",
    "..X... ...... ..X... ..X... ...... ...... ..X... ..X...",
    ".X.... ...... ..X... ..X... ...... ...... ..X... ..X...",
    "XXXXXX XXXXXX ..X... XXXXXX ..XXXX XXX... ..XXXX XXX...",
    ".X.... ...... ..X... ..X... ..X... ..X... ...... ......",
    "..X... ...... ..X... ..X... ..X... ..X... ...... ......",
    "...... ...... ..X... ..X... ..X... ..X... ...... ......",
    "...... ...... ..X... ..X... ..X... ..X... ...... ......",

    // 18 →      19 ↑      1A ↓      1B ├      1C ┤      1D ┬      1E ┴      1F ◆
    "...... ..X... ..X... ..X... ..X... ...... ..X... ......",
    "...X.. .XXX.. ..X... ..X... ..X... ...... ..X... ..X...",
    "....X. X.X.X. ..X... ..X... ..X... ...... ..X... .XXX..",
    "XXXXXX ..X... ..X... ..XXXX XXX... XXXXXX XXXXXX XXXXX.",
    "....X. ..X... X.X.X. ..X... ..X... ..X... ...... .XXX..",
    "...X.. ..X... .XXX.. ..X... ..X... ..X... ...... ..X...",
    "...... ..X... ..X... ..X... ..X... ..X... ...... ......",
    "...... ...... ...... ..X... ..X... ..X... ...... ......",

    // 20 space  21 !      22 "      23 #      24 $      25 %      26 &      27 '
    "...... ..X... .X.X.. .X.X.. ..X... XX.... .XX... ..X...",
    "...... ..X... .X.X.. .X.X.. .XXXX. XX..X. X..X.. ..X...",
    "...... ..X... ...... XXXXX. X.X... ...X.. X.X... .X....",
    "...... ..X... ...... .X.X.. .XXX.. ..X... .X.... ......",
    "...... ..X... ...... XXXXX. ..X.X. .X.... X.X.X. ......",
    "...... ...... ...... .X.X.. XXXX.. X..XX. X..X.. ......",
    "...... ..X... ...... .X.X.. ..X... ...XX. .XX.X. ......",
    "...... ...... ...... ...... ...... ...... ...... ......",

    // 28 (      29 )      2A *      2B +      2C ,      2D -      2E .      2F /
    "...X.. .X.... ...... ...... ...... ...... ...... ......",
    "..X... ..X... ..X... ..X... ...... ...... ...... ....X.",
    ".X.... ...X.. X.X.X. ..X... ...... ...... ...... ...X..",
    ".X.... ...X.. .XXX.. XXXXX. ...... XXXXX. ...... ..X...",
    ".X.... ...X.. X.X.X. ..X... ...... ...... ...... .X....",
    "..X... ..X... ..X... ..X... .XX... ...... .XX... X.....",
    "...X.. .X.... ...... ...... ..X... ...... .XX... ......",
    "...... ...... ...... ...... .X.... ...... ...... ......",

    // 30 0      31 1      32 2      33 3      34 4      35 5      36 6      37 7
    ".XXX.. ..X... .XXX.. XXXXX. ...X.. XXXXX. ..XX.. XXXXX.",
    "X...X. .XX... X...X. ...X.. ..XX.. X..... .X.... ....X.",
    "X..XX. ..X... ....X. ..X... .X.X.. XXXX.. X..... ...X..",
    "X.X.X. ..X... ...X.. ...X.. X..X.. ....X. XXXX.. ..X...",
    "XX..X. ..X... ..X... ....X. XXXXX. ....X. X...X. .X....",
    "X...X. ..X... .X.... X...X. ...X.. X...X. X...X. .X....",
    ".XXX.. .XXX.. XXXXX. .XXX.. ...X.. .XXX.. .XXX.. .X....",
    "...... ...... ...... ...... ...... ...... ...... ......",

    // 38 8      39 9      3A :      3B ;      3C <      3D =      3E >      3F ?
    ".XXX.. .XXX.. ...... ...... ...X.. ...... .X.... .XXX..",
    "X...X. X...X. .XX... .XX... ..X... ...... ..X... X...X.",
    "X...X. X...X. .XX... .XX... .X.... XXXXX. ...X.. ....X.",
    ".XXX.. .XXXX. ...... ...... X..... ...... ....X. ...X..",
    "X...X. ....X. .XX... .XX... .X.... XXXXX. ...X.. ..X...",
    "X...X. ...X.. .XX... ..X... ..X... ...... ..X... ......",
    ".XXX.. .XX... ...... .X.... ...X.. ...... .X.... ..X...",
    "...... ...... ...... ...... ...... ...... ...... ......",

    // 40 @      41 A      42 B      43 C      44 D      45 E      46 F      47 G
    ".XXX.. .XXX.. XXXX.. .XXX.. XXX... XXXXX. XXXXX. .XXX..",
    "X...X. X...X. X...X. X...X. X..X.. X..... X..... X...X.",
    "X.XXX. X...X. X...X. X..... X...X. X..... X..... X.....",
    "X.X.X. XXXXX. XXXX.. X..... X...X. XXXX.. XXXX.. X.XXX.",
    "X.XXX. X...X. X...X. X..... X...X. X..... X..... X...X.",
    "X..... X...X. X...X. X...X. X..X.. X..... X..... X...X.",
    ".XXXX. X...X. XXXX.. .XXX.. XXX... XXXXX. X..... .XXXX.",
    "...... ...... ...... ...... ...... ...... ...... ......",

    // 48 H      49 I      4A J      4B K      4C L      4D M      4E N      4F O
    "X...X. .XXX.. ..XXX. X...X. X..... X...X. X...X. .XXX..",
    "X...X. ..X... ...X.. X..X.. X..... XX.XX. X...X. X...X.",
    "X...X. ..X... ...X.. X.X... X..... X.X.X. XX..X. X...X.",
    "XXXXX. ..X... ...X.. XX.... X..... X.X.X. X.X.X. X...X.",
    "X...X. ..X... ...X.. X.X... X..... X...X. X..XX. X...X.",
    "X...X. ..X... X..X.. X..X.. X..... X...X. X...X. X...X.",
    "X...X. .XXX.. .XX... X...X. XXXXX. X...X. X...X. .XXX..",
    "...... ...... ...... ...... ...... ...... ...... ......",

    // 50 P      51 Q      52 R      53 S      54 T      55 U      56 V      57 W
    "XXXX.. .XXX.. XXXX.. .XXXX. XXXXX. X...X. X...X. X...X.",
    "X...X. X...X. X...X. X..... ..X... X...X. X...X. X...X.",
    "X...X. X...X. X...X. X..... ..X... X...X. X...X. X...X.",
    "XXXX.. X...X. XXXX.. .XXX.. ..X... X...X. X...X. X.X.X.",
    "X..... X.X.X. X.X... ....X. ..X... X...X. X...X. X.X.X.",
    "X..... X..X.. X..X.. ....X. ..X... X...X. .X.X.. X.X.X.",
    "X..... .XX.X. X...X. XXXX.. ..X... .XXX.. ..X... .X.X..",
    "...... ...... ...... ...... ...... ...... ...... ......",

    // 58 X      59 Y      5A Z      5B [      5C \      5D ]      5E ^      5F _
    "X...X. X...X. XXXXX. .XXX.. ...... .XXX.. ..X... ......",
    "X...X. X...X. ....X. .X.... X..... ...X.. .X.X.. ......",
    ".X.X.. .X.X.. ...X.. .X.... .X.... ...X.. X...X. ......",
    "..X... ..X... ..X... .X.... ..X... ...X.. ...... ......",
    ".X.X.. ..X... .X.... .X.... ...X.. ...X.. ...... ......",
    "X...X. ..X... X..... .X.... ....X. ...X.. ...... ......",
    "X...X. ..X... XXXXX. .XXX.. ...... .XXX.. ...... ......",
    "...... ...... ...... ...... ...... ...... ...... XXXXXX",

    // 60 Ю      61 А      62 Б      63 Ц      64 Д      65 Е      66 Ф      67 Г
    "X..X.. .XXX.. XXXXX. X..X.. ..XX.. XXXXX. ..X... XXXXX.",
    "X.X.X. X...X. X..... X..X.. .X.X.. X..... .XXX.. X.....",
    "X.X.X. X...X. X..... X..X.. .X.X.. X..... X.X.X. X.....",
    "XXX.X. XXXXX. XXXX.. X..X.. .X.X.. XXXX.. X.X.X. X.....",
    "X.X.X. X...X. X...X. X..X.. .X.X.. X..... X.X.X. X.....",
    "X.X.X. X...X. X...X. X..X.. .X.X.. X..... .XXX.. X.....",
    "X..X.. X...X. XXXX.. XXXXX. XXXXX. XXXXX. ..X... X.....",
    "...... ...... ...... ....X. X...X. ...... ...... ......",

    // 68 Х      69 И      6A Й      6B К      6C Л      6D М      6E Н      6F О
    "X...X. X...X. .X.X.. X...X. ..XXX. X...X. X...X. .XXX..",
    "X...X. X...X. ..X... X..X.. .X..X. XX.XX. X...X. X...X.",
    ".X.X.. X..XX. X...X. X.X... .X..X. X.X.X. X...X. X...X.",
    "..X... X.X.X. X..XX. XX.... .X..X. X.X.X. XXXXX. X...X.",
    ".X.X.. XX..X. X.X.X. X.X... .X..X. X...X. X...X. X...X.",
    "X...X. X...X. XX..X. X..X.. .X..X. X...X. X...X. X...X.",
    "X...X. X...X. X...X. X...X. X...X. X...X. X...X. .XXX..",
    "...... ...... ...... ...... ...... ...... ...... ......",

    // 70 П      71 Я      72 Р      73 С      74 Т      75 У      76 Ж      77 В
    "XXXXX. .XXXX. XXXX.. .XXX.. XXXXX. X...X. X.X.X. XXXX..",
    "X...X. X...X. X...X. X...X. ..X... X...X. X.X.X. X...X.",
    "X...X. X...X. X...X. X..... ..X... X...X. X.X.X. X...X.",
    "X...X. .XXXX. XXXX.. X..... ..X... .XXXX. .XXX.. XXXX..",
    "X...X. ..X.X. X..... X..... ..X... ....X. X.X.X. X...X.",
    "X...X. .X..X. X..... X...X. ..X... X...X. X.X.X. X...X.",
    "X...X. X...X. X..... .XXX.. ..X... .XXX.. X.X.X. XXXX..",
    "...... ...... ...... ...... ...... ...... ...... ......",

    // 78 Ь      79 Ы      7A З      7B Ш      7C Э      7D Щ      7E Ч      7F chequ
    "X..... X...X. .XXX.. X.X.X. .XXX.. X.X.X. X...X. X.X.X.",
    "X..... X...X. X...X. X.X.X. X...X. X.X.X. X...X. .X.X.X",
    "X..... X...X. ....X. X.X.X. ....X. X.X.X. X...X. X.X.X.",
    "XXXX.. XX..X. ..XX.. X.X.X. ..XXX. X.X.X. .XXXX. .X.X.X",
    "X...X. X.X.X. ....X. X.X.X. ....X. X.X.X. ....X. X.X.X.",
    "X...X. X.X.X. X...X. X.X.X. X...X. X.X.X. ....X. .X.X.X",
    "XXXX.. XX..X. .XXX.. XXXXX. .XXX.. XXXXXX ....X. X.X.X.",
    "...... ...... ...... ...... ...... .....X ...... .X.X.X",
};

constexpr int kBandGlyphs = 8;
constexpr std::array<int, 14> kBandStarts = {0x08, 0x18, 0x20, 0x28, 0x30, 0x38, 0x40,
                                             0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78};
static_assert(kDrawnBands.size() == kBandStarts.size() * kGlyphLines);

// One line of one glyph of a band as its dots; a drawing of the wrong width stops the build.
constexpr std::uint8_t drawnLine(std::string_view bandLine, int glyph) {
    if (bandLine.size() != kBandGlyphs * (kCellDots + 1) - 1) {
        throw "a band line holds eight glyphs of six dots, one space apart";
    }
    std::uint8_t dots = 0;
    for (int dot = 0; dot < kCellDots; ++dot) {
        const char mark = bandLine[static_cast<std::size_t>(glyph * (kCellDots + 1) + dot)];
        if (mark != 'X' && mark != '.') {
            throw "a dot is drawn as X or .";
        }
        dots = static_cast<std::uint8_t>(dots << 1 | (mark == 'X' ? 1 : 0));
    }
    return dots;
}

constexpr FontGlyphs drawnFont() {
    FontGlyphs glyphs{};
    for (int code = 0; code < kGlyphCodes; ++code) {
        if (IsBlockCode(static_cast<std::uint8_t>(code))) {
            glyphs[static_cast<std::size_t>(code)] = BlockGlyph(static_cast<std::uint8_t>(code));
        }
    }
    for (std::size_t band = 0; band < kBandStarts.size(); ++band) {
        for (int glyph = 0; glyph < kBandGlyphs; ++glyph) {
            GlyphLines& lines = glyphs[static_cast<std::size_t>(kBandStarts[band] + glyph)];
            for (int line = 0; line < kGlyphLines; ++line) {
                lines[static_cast<std::size_t>(line)] =
                    drawnLine(kDrawnBands[band * kGlyphLines + static_cast<std::size_t>(line)], glyph);
            }
        }
    }
    return glyphs;
}

constexpr FontGlyphs kDrawnFont = drawnFont();

}  // namespace

const FontGlyphs& DrawnFontGlyphs() {
    return kDrawnFont;
}

}  // namespace mikropic
