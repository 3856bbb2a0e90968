/*
 * Checks the picture drawn from a tape image: the dots of single cells, the overall size, the
 * effect of a font and scale, and the texts of refusals. Small builders place a few known codes on
 * an otherwise empty screen and wrap it as a standard, plain autostart, compressed autostart or
 * free-size image. RenderScreenPreview draws that image, and cellArt turns one cell back into text
 * for comparison with drawings kept as constants. Normal cells are 10 scan lines high and
 * compressed ones 8, so a case must state the height that fits its file.
 */
#include "tape/screen_preview.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/error.h"
#include "screen/screen_fit.h"
#include "support/machines.h"
#include "support/synthetic_font.h"
#include "tape/display_programs.h"
#include "tape/tape_image.h"

namespace mikropic {
namespace {

struct PlacedCode {
    int column;
    int row;
    std::uint8_t code;
};

// Codes that show every kind of cell: block glyphs, the empty and the full block, a letter and 0x08, which
// has no bit of the block weights outside bit 3 and still is not a block glyph.
const std::vector<PlacedCode> kSampleCodes = {
    {0, 0, 0x05}, {1, 0, 0x12}, {77, 0, 0x17}, {5, 3, 0x00}, {10, 29, 0x41}, {11, 29, 0x08},
};

// The codes are laid out row by row, so column 11 of row 29 is byte 29 × 78 + 11 = 2273. Positions
// are not checked against the grid; callers must keep them inside it.
Bytes screenWith(const std::vector<PlacedCode>& codes, int columns = test_support::Mikrosha().screenColumns,
                 int rows = test_support::Mikrosha().screenRows) {
    // Cells that are not listed stay 00, the empty block, which is drawn dark.
    Bytes screen(static_cast<std::size_t>(columns * rows), '\0');
    for (const PlacedCode& placed : codes) {
        screen[static_cast<std::size_t>(placed.row * columns + placed.column)] = static_cast<char>(placed.code);
    }
    return screen;
}

// The empty third argument is where the autostart files pass their display program. Those files
// use the same screen and address, so differences between their pictures come from the program
// alone.
Bytes standardFile() {
    return BuildTapeImage(test_support::Mikrosha().screenAddress, screenWith(kSampleCodes), {}, true, 0, 0);
}

Bytes plainAutostartFile() {
    return BuildTapeImage(test_support::Mikrosha().screenAddress, screenWith(kSampleCodes),
                          BuildDisplayPrograms().PlainDisplayProgram, true, 0, 0);
}

Bytes compressedAutostartFile() {
    return BuildTapeImage(test_support::Mikrosha().screenAddress, screenWith(kSampleCodes),
                          BuildDisplayPrograms().CompressedDisplayProgram, true, 0, 0);
}

Bytes freeSizeFile() {
    // In a 3 by 2 grid the cells become 05 00 00 00 17 41: the code at column 1 of row 1 is byte
    // 4.
    return BuildTapeImage(0x4000, screenWith({{0, 0, 0x05}, {2, 1, 0x41}, {1, 1, 0x17}}, 3, 2), {}, false, 3, 2);
}

// A free-size file of one column of full blocks.
Bytes columnFile(int rows) {
    // Starting at address 0 lets the column grow to 65536 cells, the range 0000 to FFFF, which the
    // size and failure cases need.
    return BuildTapeImage(0, Bytes(static_cast<std::size_t>(rows), '\x17'), {}, false, 1, rows);
}

char dotSymbol(Colour colour) {
    switch (colour) {
        case kPreviewLitColour:
            return '#';
        case kPreviewDarkColour:
            return '.';
        case kPreviewOutlineColour:
            return 'o';
        default:
            // A colour outside the three of the preview becomes a visible '?' in the compared
            // text, so the test fails on it instead of passing it off as dark.
            return '?';
    }
}

// The dots of one cell at scale 1 as text, one line per scan line: '#' lit, '.' dark, 'o' outline.
std::vector<std::string> cellArt(const MemoryPicture& preview, int column, int row, int linesPerRow) {
    std::vector<std::string> art;
    for (int line = 0; line < linesPerRow; ++line) {
        std::string text;
        for (int dot = 0; dot < kCellDots; ++dot) {
            // The arithmetic holds at scale 1 only, where a dot is one pixel. Column 77 covers x
            // 462 to 467, and row 29 at 10 lines covers y 290 to 299.
            text += dotSymbol(preview.pixel(column * kCellDots + dot, row * linesPerRow + line));
        }
        art.push_back(text);
    }
    return art;
}

const std::vector<std::string> kNormalTopLeftBottomRight = {
    "......", "###...", "###...", "###...", "###...", "...###", "...###", "...###", "...###", "......",
};
// Code 12 lights exactly the quarters that 05 leaves dark, and the two codes together make 17, the
// full block.
const std::vector<std::string> kNormalTopRightBottomLeft = {
    "......", "...###", "...###", "...###", "...###", "###...", "###...", "###...", "###...", "......",
};
const std::vector<std::string> kNormalFull = {
    "......", "######", "######", "######", "######", "######", "######", "######", "######", "......",
};
const std::vector<std::string> kNormalDark(10, "......");
// Without a font, a code that is no block glyph is drawn as a box. It covers the eight glyph lines
// and leaves the same dark margins as a block.
const std::vector<std::string> kNormalOutline = {
    "......", "oooooo", "o....o", "o....o", "o....o", "o....o", "o....o", "o....o", "oooooo", "......",
};
// A compressed cell is the normal one without its first and last line, so glyphs of neighbouring
// rows touch.
const std::vector<std::string> kCompressedTopLeftBottomRight = {
    "###...", "###...", "###...", "###...", "...###", "...###", "...###", "...###",
};
const std::vector<std::string> kCompressedFull(8, "######");
const std::vector<std::string> kCompressedDark(8, "......");
const std::vector<std::string> kCompressedOutline = {
    "oooooo", "o....o", "o....o", "o....o", "o....o", "o....o", "o....o", "oooooo",
};

struct CellCase {
    const char* name;
    // A function rather than the bytes, so the image is built when the test runs and not while the
    // table is initialized.
    std::function<Bytes()> file;
    int column;
    int row;
    int linesPerRow;
    // Points to one of the drawings above, which live as long as the program; a pointer to a
    // temporary would dangle by the time the test runs.
    const std::vector<std::string>* art;
};

class PreviewCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(PreviewCellTest, DrawsTheCellAsTheMachineShowsIt) {
    const CellCase& cell = GetParam();
    // No machine is passed, and the default is the Mikrosha, as the refusal text for a file
    // without a layout shows further down.
    const MemoryPicture preview = RenderScreenPreview(cell.file(), 1);
    EXPECT_EQ(cellArt(preview, cell.column, cell.row, cell.linesPerRow), *cell.art);
}

// The compressed picture has 38 rows, 0 to 37, of which the screen's own cells fill the first 30.
// Rows 30 and 37 therefore test the area below the screen, which has to come out dark and not as
// outlines.
const CellCase kCellCases[] = {
    {"StandardTopLeftBottomRight", standardFile, 0, 0, 10, &kNormalTopLeftBottomRight},
    {"StandardTopRightBottomLeft", standardFile, 1, 0, 10, &kNormalTopRightBottomLeft},
    {"StandardFullAtTheRightEdge", standardFile, 77, 0, 10, &kNormalFull},
    {"StandardEmpty", standardFile, 5, 3, 10, &kNormalDark},
    {"StandardLetter", standardFile, 10, 29, 10, &kNormalOutline},
    {"StandardCodeWithBit3", standardFile, 11, 29, 10, &kNormalOutline},
    {"PlainAutostartLikeTheStandardScreen", plainAutostartFile, 1, 0, 10, &kNormalTopRightBottomLeft},
    {"PlainAutostartLetter", plainAutostartFile, 10, 29, 10, &kNormalOutline},
    {"CompressedTopLeftBottomRight", compressedAutostartFile, 0, 0, 8, &kCompressedTopLeftBottomRight},
    {"CompressedFull", compressedAutostartFile, 77, 0, 8, &kCompressedFull},
    {"CompressedLetter", compressedAutostartFile, 10, 29, 8, &kCompressedOutline},
    // Row 31 holds the ten spaces, which are letters of the font; they and the rows below are drawn dark.
    {"CompressedSpacesBelowTheScreen", compressedAutostartFile, 0, 30, 8, &kCompressedDark},
    {"CompressedLastRow", compressedAutostartFile, 77, 37, 8, &kCompressedDark},
    {"FreeSizeFirstCell", freeSizeFile, 0, 0, 10, &kNormalTopLeftBottomRight},
    {"FreeSizeSecondRow", freeSizeFile, 1, 1, 10, &kNormalFull},
    {"FreeSizeLastCell", freeSizeFile, 2, 1, 10, &kNormalOutline},
};

INSTANTIATE_TEST_SUITE_P(Cells, PreviewCellTest, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a font every code below 0x80 is drawn as the font draws it (the synthetic font's 0x41 is blank); from
// 0x80 on, the display controller's commands, the outline stays.
TEST(RenderScreenPreviewTest, DrawsTheFontsGlyphsInBothDisplays) {
    const FontGlyphs font = test_support::SyntheticGlyphs();
    // One code for each way of drawing: a glyph with a distinct shape, a block, a letter that the
    // font leaves blank, and a code from 80 up that the font does not cover.
    const std::vector<PlacedCode> codes = {{0, 0, 0x2F}, {1, 0, 0x05}, {2, 0, 0x41}, {3, 0, 0x9B}};
    const std::vector<std::string> slash = {".....#", "....#.", "....#.", "...#..",
                                            "..#...", ".#....", ".#....", "#....."};
    const Bytes screen = screenWith(codes);
    const struct {
        const char* name;
        Bytes file;
        int linesPerRow;
        int firstGlyphLine;
    } cases[] = {
        {"standard", BuildTapeImage(test_support::Mikrosha().screenAddress, screen, {}, true, 0, 0), 10, 1},
        {"compressed",
         BuildTapeImage(test_support::Mikrosha().screenAddress, screen, BuildDisplayPrograms().CompressedDisplayProgram,
                        true, 0, 0),
         8, 0},
    };
    for (const auto& c : cases) {
        const MemoryPicture preview = RenderScreenPreview(c.file, 1, &font);
        std::vector<std::string> expectedSlash(static_cast<std::size_t>(c.linesPerRow), "......");
        std::copy(slash.begin(), slash.end(), expectedSlash.begin() + c.firstGlyphLine);
        EXPECT_EQ(cellArt(preview, 0, 0, c.linesPerRow), expectedSlash) << c.name;
        EXPECT_EQ(cellArt(preview, 1, 0, c.linesPerRow),
                  c.linesPerRow == 10 ? kNormalTopLeftBottomRight : kCompressedTopLeftBottomRight)
            << c.name;
        // Without a font 41 is drawn as an outline, so a blank cell here proves that the font's
        // glyph was used.
        EXPECT_EQ(cellArt(preview, 2, 0, c.linesPerRow), std::vector<std::string>(c.linesPerRow, "......")) << c.name;
        EXPECT_EQ(cellArt(preview, 3, 0, c.linesPerRow), c.linesPerRow == 10 ? kNormalOutline : kCompressedOutline)
            << c.name;
    }
}

struct SizeCase {
    const char* name;
    std::function<Bytes()> file;
    int scale;
    int width;
    int height;
};

class PreviewSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PreviewSizeTest, CoversTheWholeScreenAtTheScale) {
    const MemoryPicture preview = RenderScreenPreview(GetParam().file(), GetParam().scale);
    EXPECT_EQ(preview.width(), GetParam().width);
    EXPECT_EQ(preview.height(), GetParam().height);
}

// Sizes are columns × 6 by rows × 10, or × 8 when compressed, times the scale: 78 × 6 = 468, 30 ×
// 10 = 300, 38 × 8 = 304. The column of 50000 cells at scale 2 is 50000 × 10 × 2 = 1000000 pixels
// tall, exactly the largest side allowed.
const SizeCase kSizeCases[] = {
    {"Standard", standardFile, 1, 468, 300},
    {"StandardAtTheDefaultScale", standardFile, 2, 936, 600},
    {"PlainAutostart", plainAutostartFile, 1, 468, 300},
    {"Compressed", compressedAutostartFile, 1, 468, 304},
    {"CompressedTimesThree", compressedAutostartFile, 3, 1404, 912},
    {"FreeSize", freeSizeFile, 1, 18, 20},
    {"ColumnAsTallAsAPreviewGoes", [] { return columnFile(50000); }, 2, 12, 1000000},
    {"ColumnOfTheWholeMemory", [] { return columnFile(65536); }, 1, 6, 655360},
};

INSTANTIATE_TEST_SUITE_P(Sizes, PreviewSizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderScreenPreviewTest, DefaultScaleMakesEveryDotTwoByTwoPixels) {
    for (const Bytes& file : {standardFile(), compressedAutostartFile()}) {
        const MemoryPicture single = RenderScreenPreview(file, 1);
        // The scale is left out on purpose, so a change of the default from 2 makes the size
        // checks below fail.
        const MemoryPicture doubled = RenderScreenPreview(file);
        // ASSERT stops the test here if the sizes differ; the loops would otherwise read pixels
        // outside the smaller picture.
        ASSERT_EQ(doubled.width(), 2 * single.width());
        ASSERT_EQ(doubled.height(), 2 * single.height());
        for (int y = 0; y < doubled.height(); ++y) {
            for (int x = 0; x < doubled.width(); ++x) {
                // Integer division maps pixels 0 and 1 to dot 0, 2 and 3 to dot 1, and so on.
                // ASSERT ends the test at the first mismatch, as a standard screen alone has 936 ×
                // 600 = 561600 pixels to compare.
                ASSERT_EQ(doubled.pixel(x, y), single.pixel(x / 2, y / 2)) << "pixel (" << x << ", " << y << ")";
            }
        }
    }
}

struct FailureCase {
    const char* name;
    // Wrapped in a function so that the exception is thrown inside the try block of the test and
    // not while the table is being built.
    std::function<MemoryPicture()> render;
    const char* text;
};

class PreviewFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PreviewFailureTest, RefusesWithTheReason) {
    try {
        GetParam().render();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), GetParam().text);
    }
}

// Two limits are tested apart. 2000 × 1200 cells give 12000 × 12000 = 144000000 pixels, over the
// total of 67108864 with both sides well within bounds; 65536 rows at scale 2 give 65536 × 10 × 2
// = 1310720 on a side, while the total is under 16 million. Passing a CellGrid changes only the
// advice at the end of the text. In EmptyGrid no cells from 4000 end at 3FFF, which reads as a
// full 65536 cells and so needs 65544 bytes.
const FailureCase kFailureCases[] = {
    {"NoLayout", [] { return RenderScreenPreview(Bytes("\x40\x00\x40", 3)); },
     "Not a Mikrosha tape image: too short: 3 bytes, a tape image has at least 8"},
    {"ScaleZero", [] { return RenderScreenPreview(standardFile(), 0); }, "The scale must be 1 or more"},
    {"EmptyGrid", [] { return RenderScreenPreview(BuildTapeImage(0x4000, {}, {}, false, 0, 5)); },
     "Not a Mikrosha tape image: length 8 fits no layout: free size from 4000 to 3FFF needs 65544 bytes, a "
     "standard screen 2346, an autostart file 2564"},
    {"TooLarge", [] { return RenderScreen({}, 2000, 1200, kNormalScreenMode, 1); },
     "The preview would be 12000 x 12000 pixels, more than 67108864; choose a smaller scale"},
    {"TallerThanThePngWriterTakes", [] { return RenderScreenPreview(columnFile(65536), 2); },
     "The preview would be 12 x 1310720 pixels, more than 1000000 on a side, the most the PNG writer takes; choose "
     "a smaller scale"},
    // Drawn of a conversion just made, at the fixed scale of whoever converted it: the picture is what to change.
    {"TooLargeForTheGridConverted",
     [] { return RenderScreenPreview(columnFile(65536), 2, nullptr, CellGrid{.columns = 1, .rows = 65536}); },
     "The preview would be 12 x 1310720 pixels, more than 1000000 on a side, the most the PNG writer takes; resize "
     "the picture first"},
    {"WiderThanThePngWriterTakes", [] { return RenderScreen({}, 65536, 1, kNormalScreenMode, 3); },
     "The preview would be 1179648 x 30 pixels, more than 1000000 on a side, the most the PNG writer takes; choose "
     "a smaller scale"},
};

INSTANTIATE_TEST_SUITE_P(Failures, PreviewFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mikropic
