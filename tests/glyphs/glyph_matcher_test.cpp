#include "glyphs/glyph_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stop_token>
#include <string>
#include <tuple>
#include <vector>

#include "glyphs/glyph_search.h"
#include "preparation/linear_light.h"
#include "screen/screen_fit.h"
#include "support/synthetic_font.h"

namespace mikropic {
namespace {

using namespace std::string_literals;
using test_support::kDuplicateSlashCode;
using test_support::kSlashCode;
using test_support::SyntheticFontFile;
using test_support::SyntheticGlyphs;

const MikroshaFont& Font() {
    static const MikroshaFont font = MikroshaFont::fromFile(SyntheticFontFile());
    return font;
}

// The codes as a grid of hex pairs, one cell row a line, for readable failures.
std::string Grid(const Bytes& codes, int columns) {
    std::string grid;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", static_cast<unsigned>(static_cast<unsigned char>(codes[i])));
        grid += pair;
        if ((i + 1) % static_cast<std::size_t>(columns) == 0) {
            grid += '\n';
        }
    }
    return grid;
}

// The picture the screen would show for the codes: each cell 6 dots by the mode's lines, the glyph's lit dots
// white on its glyph lines, everything else black.
MemoryPicture DrawnWith(const Bytes& codes, int columns, ScreenMode mode) {
    const FontGlyphs glyphs = SyntheticGlyphs();
    const int rows = static_cast<int>(codes.size()) / columns;
    MemoryPicture picture(columns * kCellDots, rows * mode.linesPerRow, kBlack);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto code = static_cast<std::uint8_t>(codes[static_cast<std::size_t>(row * columns + column)]);
            for (int line = 0; line < kGlyphLines; ++line) {
                for (int dot = 0; dot < kCellDots; ++dot) {
                    if (IsDotLit(glyphs[code][static_cast<std::size_t>(line)], dot)) {
                        picture.setPixel(column * kCellDots + dot, row * mode.linesPerRow + mode.firstGlyphLine + line,
                                         kWhite);
                    }
                }
            }
        }
    }
    return picture;
}

// Every distinct glyph of the font once, then a few again in another order, on a grid 7 cells wide.
Bytes EveryGlyph() {
    Bytes codes;
    for (const std::uint8_t code : Font().distinctCodes()) {
        codes += static_cast<char>(code);
    }
    codes += "\x2F\x5C\x17\x00\x58\x4F\x28\x29\x7C\x5F"s;
    return codes;
}

class DrawnPictures : public ::testing::TestWithParam<ScreenMode> {};

TEST_P(DrawnPictures, ComeBackAsTheirCodes) {
    const Bytes codes = EveryGlyph();
    const int columns = 6;
    ASSERT_EQ(codes.size() % columns, 0U);
    const Screen cells = GlyphMatcher(Font(), GetParam()).match(DrawnWith(codes, columns, GetParam()));
    EXPECT_EQ(cells.columns, columns);
    EXPECT_EQ(cells.rows, static_cast<int>(codes.size()) / columns);
    EXPECT_EQ(Grid(cells.codes, columns), Grid(codes, columns));
}

INSTANTIATE_TEST_SUITE_P(GlyphMatcher, DrawnPictures, ::testing::Values(kNormalScreenMode, kCompressedScreenMode),
                         [](const ::testing::TestParamInfo<ScreenMode>& info) {
                             return info.param.linesPerRow == kNormalScreenMode.linesPerRow ? "Normal" : "Compressed";
                         });

// A glyph that two codes draw comes back as the lower one.
TEST(GlyphMatcher, ChoosesTheLowestCodeOfAGlyph) {
    const Bytes drawn(4, static_cast<char>(kDuplicateSlashCode));
    const Screen cells = GlyphMatcher(Font(), kNormalScreenMode).match(DrawnWith(drawn, 2, kNormalScreenMode));
    EXPECT_EQ(Grid(cells.codes, 2), Grid(Bytes(4, static_cast<char>(kSlashCode)), 2));
}

// Any picture, in either display, matched or searched: no code from 0x80 on (the display controller's commands), and
// only the lowest code of each glyph.
TEST(GlyphMatcher, NeverChoosesACommandOrASecondCodeOfAGlyph) {
    const std::vector<std::uint8_t> distinct = Font().distinctCodes();
    std::mt19937 random(14);
    for (const ScreenMode mode : {kNormalScreenMode, kCompressedScreenMode}) {
        for (const int side : {1, 5, 37, 120}) {
            MemoryPicture picture(side, side + 3);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    picture.setPixel(x, y, random() & kWhite);
                }
            }
            const Screen matched = GlyphMatcher(Font(), mode).match(picture);
            const Screen searched = GlyphSearch(Font(), mode).refine(picture, matched);
            for (const Screen* cells : {&matched, &searched}) {
                for (const char code : cells->codes) {
                    const auto value = static_cast<std::uint8_t>(code);
                    EXPECT_LT(value, 0x80);
                    EXPECT_NE(std::find(distinct.begin(), distinct.end(), value), distinct.end()) << int{value};
                }
            }
        }
    }
}

// A flat grey: plain matching cell by cell would make every cell blank or the same glyph; with the errors
// carried from cell to cell, and with the search after them, the share of lit dots over the glyph lines comes
// out as the grey's linear light.
TEST(GlyphMatcher, KeepsTheToneOfAFlatGreyInLinearLight) {
    const FontGlyphs glyphs = SyntheticGlyphs();
    const struct {
        Colour grey;
        double light;  // the sRGB code decoded
    } cases[] = {{0x202020, 0.0144}, {0x808080, 0.2159}, {0xBBBBBB, 0.4969}, {0xE0E0E0, 0.7454}};
    for (const GlyphChoice choice : {GlyphChoice::Match, GlyphChoice::Search}) {
        for (const auto& test : cases) {
            const int columns = 40;
            const int rows = 20;
            const Screen cells = MatchFontGlyphs(MemoryPicture(columns * kCellDots, rows * 10, test.grey),
                                                 SaveOptions{}, Font(), choice);
            int lit = 0;
            for (const char code : cells.codes) {
                for (const std::uint8_t line : glyphs[static_cast<std::uint8_t>(code)]) {
                    for (int dot = 0; dot < kCellDots; ++dot) {
                        lit += IsDotLit(line, dot) ? 1 : 0;
                    }
                }
            }
            const double share = static_cast<double>(lit) / (columns * rows * kCellDots * kGlyphLines);
            EXPECT_NEAR(share, test.light, 0.02)
                << "grey " << std::hex << test.grey << (choice == GlyphChoice::Search ? " searched" : " matched");
        }
    }
}

// A cell that the picture covers only in part reads white beyond it, as the block encoder reads it.
TEST(GlyphMatcher, FreeSizeCountsPartCellsAndReadsBeyondThePictureAsWhite) {
    const Screen cells = GlyphMatcher(Font(), kNormalScreenMode).match(MemoryPicture(7, 11, kBlack));
    EXPECT_EQ(cells.columns, 2);
    EXPECT_EQ(cells.rows, 2);
    ASSERT_EQ(cells.codes.size(), 4U);
    // The cells of the second row hold black dots on a row's dark line only: the full block shows them exactly.
    EXPECT_EQ(cells.codes[0], '\x00') << Grid(cells.codes, 2);
    EXPECT_EQ(cells.codes[2], '\x17') << Grid(cells.codes, 2);
    EXPECT_EQ(cells.codes[3], '\x17') << Grid(cells.codes, 2);
}

// A stop asked before the matching has begun leaves every row unmatched, all blank codes; unstopped, the grey
// lights some of them.
TEST(GlyphMatcher, StopsBetweenRowsWhenAsked) {
    const MemoryPicture grey(10 * kCellDots, 4 * 10, 0x808080);
    const GlyphMatcher matcher(Font(), kNormalScreenMode);
    std::stop_source stop;
    stop.request_stop();
    const Screen stopped = matcher.match(grey, stop.get_token());
    EXPECT_EQ(stopped.codes, Bytes(40, '\0')) << Grid(stopped.codes, 10);
    const Screen matched = matcher.match(grey, std::stop_source().get_token());
    EXPECT_NE(matched.codes, Bytes(40, '\0')) << Grid(matched.codes, 10);
}

struct ScreenCase {
    const char* name;
    SaveOptions options;
    ScreenMode mode;
    Colour border;
};

class StandardScreens : public ::testing::TestWithParam<ScreenCase> {};

// On the standard screen the picture, cut or extended to 384 × 250 dots (× 200 in the compressed display), gives
// the 64 × 25 picture cells; beyond the picture the border colour gives the blank or the full block.
TEST_P(StandardScreens, MatchThePictureCellsInTheirDisplaysRows) {
    const ScreenCase& test = GetParam();
    const Bytes drawn = "\x2F\x5C\x4F\x58\x28\x29"s;
    const Screen cells = MatchFontGlyphs(DrawnWith(drawn, 3, test.mode), test.options, Font());
    ASSERT_EQ(cells.columns, 64);
    ASSERT_EQ(cells.rows, 25);
    Bytes expected(64 * 25, test.border == kBlack ? '\x00' : '\x17');
    expected.replace(0, 3, drawn.substr(0, 3));
    expected.replace(64, 3, drawn.substr(3, 3));
    EXPECT_EQ(Grid(cells.codes, 64), Grid(expected, 64));
}

SaveOptions Standard(BorderChoice border, bool autostart, bool compress) {
    SaveOptions options;
    options.StandardScreen = true;
    options.Border = border;
    options.Autostart = autostart;
    options.CompressLines = compress;
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    GlyphMatcher, StandardScreens,
    ::testing::Values(
        ScreenCase{"BlackBorder", Standard(BorderChoice::Black, false, false), kNormalScreenMode, kBlack},
        ScreenCase{"WhiteBorder", Standard(BorderChoice::White, true, false), kNormalScreenMode, kWhite},
        ScreenCase{"Compressed", Standard(BorderChoice::Black, true, true), kCompressedScreenMode, kBlack},
        // Compress lines without autostart shows itself in the monitor's rows.
        ScreenCase{"CompressWithoutAutostart", Standard(BorderChoice::White, false, true), kNormalScreenMode, kWhite}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

// A picture larger than the standard screen's area is cut at the right and the bottom.
TEST(GlyphMatcher, CutsAPictureLargerThanTheStandardScreen) {
    Bytes drawn(70 * 26, '\x17');
    drawn[0] = kSlashCode;
    const Screen cells =
        MatchFontGlyphs(DrawnWith(drawn, 70, kNormalScreenMode), Standard(BorderChoice::Black, false, false), Font());
    Bytes expected(64 * 25, '\x17');
    expected[0] = kSlashCode;
    EXPECT_EQ(Grid(cells.codes, 64), Grid(expected, 64));
}

// In the compressed display a lit area's white is the picture's white, so a picture drawn with the glyphs is one
// the screen shows exactly: the search keeps every code, since any change would move the screen away from it.
TEST(GlyphSearch, KeepsAPictureDrawnWithTheGlyphs) {
    const Bytes codes = EveryGlyph();
    const int columns = 6;
    const MemoryPicture drawn = DrawnWith(codes, columns, kCompressedScreenMode);
    const Screen cells = GlyphSearch(Font(), kCompressedScreenMode)
                             .refine(drawn, GlyphMatcher(Font(), kCompressedScreenMode).match(drawn));
    EXPECT_EQ(Grid(cells.codes, columns), Grid(codes, columns));
}

// The squared difference between the screen and the picture (at the screen's average white), both blurred by a
// box of one cell: the test's own measure of how the screen looks from a distance, unlike the search's model.
double BlurredDifference(const MemoryPicture& picture, const Screen& cells, ScreenMode mode) {
    const FontGlyphs glyphs = SyntheticGlyphs();
    const int width = cells.columns * kCellDots;
    const int height = cells.rows * mode.linesPerRow;
    const double white = static_cast<double>(kGlyphLines) / mode.linesPerRow;
    std::vector<double> difference(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto code = static_cast<std::uint8_t>(
                cells.codes[static_cast<std::size_t>(y / mode.linesPerRow * cells.columns + x / kCellDots)]);
            const int line = y % mode.linesPerRow - mode.firstGlyphLine;
            const bool lit = line >= 0 && line < kGlyphLines &&
                             IsDotLit(glyphs[code][static_cast<std::size_t>(line)], x % kCellDots);
            difference[static_cast<std::size_t>(y * width + x)] =
                (lit ? 1.0 : 0.0) - white * LinearLuminance(picture.pixel(x, y));
        }
    }
    double sum = 0;
    for (int y = 0; y + mode.linesPerRow <= height; ++y) {
        for (int x = 0; x + kCellDots <= width; ++x) {
            double box = 0;
            for (int j = 0; j < mode.linesPerRow; ++j) {
                for (int i = 0; i < kCellDots; ++i) {
                    box += difference[static_cast<std::size_t>((y + j) * width + x + i)];
                }
            }
            sum += box * box;
        }
    }
    return sum;
}

struct PictureCase {
    const char* name;
    Colour (*colour)(int x, int y);  // on a 240 × 160-dot picture
};

const PictureCase kPictures[] = {
    {"Ramp", [](int x, int) { return static_cast<Colour>(x * 255 / 239) * 0x010101; }},
    {"Disc",
     [](int x, int y) {
         const int dx = x - 120;
         const int dy = (y - 80) * 6 / 10;
         return dx * dx + dy * dy < 60 * 60 ? Colour{0xC0C0C0} : Colour{0x303030};
     }},
    {"Glow",
     [](int x, int y) {
         const int dx = x - 120;
         const int dy = (y - 80) * 6 / 10;
         return static_cast<Colour>(std::max(0, 255 - (dx * dx + dy * dy) / 40)) * 0x010101;
     }},
};

class SearchedPictures : public ::testing::TestWithParam<std::tuple<PictureCase, ScreenMode>> {};

// The search brings the screen nearer the picture as seen from a distance than the matcher alone.
TEST_P(SearchedPictures, LookNearerThePictureThanMatchedOnes) {
    const auto& [test, mode] = GetParam();
    MemoryPicture picture(240, 160);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, test.colour(x, y));
        }
    }
    const Screen matched = GlyphMatcher(Font(), mode).match(picture);
    const Screen searched = GlyphSearch(Font(), mode).refine(picture, matched);
    const double before = BlurredDifference(picture, matched, mode);
    const double after = BlurredDifference(picture, searched, mode);
    EXPECT_LT(after, 0.95 * before) << test.name << ": matched " << before << ", searched " << after;
}

// A stop asked before the search has begun leaves the matcher's cells as they are; the search itself changes them.
TEST(GlyphSearch, StopsWhenAsked) {
    MemoryPicture picture(240, 160);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, kPictures[0].colour(x, y));
        }
    }
    const Screen matched = GlyphMatcher(Font(), kNormalScreenMode).match(picture);
    const GlyphSearch search(Font(), kNormalScreenMode);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(search.refine(picture, matched, stop.get_token()).codes, matched.codes);
    EXPECT_NE(search.refine(picture, matched, std::stop_source().get_token()).codes, matched.codes);
}

INSTANTIATE_TEST_SUITE_P(GlyphSearch, SearchedPictures,
                         ::testing::Combine(::testing::ValuesIn(kPictures),
                                            ::testing::Values(kNormalScreenMode, kCompressedScreenMode)),
                         [](const ::testing::TestParamInfo<std::tuple<PictureCase, ScreenMode>>& info) {
                             const bool normal = std::get<1>(info.param).linesPerRow == kNormalScreenMode.linesPerRow;
                             return std::string(std::get<0>(info.param).name) + (normal ? "Normal" : "Compressed");
                         });

}  // namespace
}  // namespace mikropic
