/*
 * Checks how a picture of any size is brought to the 64 × 25 cells of the Mikrosha's standard
 * screen and framed there. FitStandardScreen changes the picture in place and returns the fill
 * runs around it; EncodeScreenBlock then joins both into one block of 78 × 30 screen codes. Most
 * tests go through FitAndEncode and read single cells of that block, so they check the fit and the
 * encoding together.
 */
#include "screen/screen_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cell_encoder.h"
#include "core/memory_picture.h"
#include "support/bytes_matchers.h"
#include "support/machines.h"

namespace mikropic {
namespace {

using test_support::ByteAt;

// Three full rows of 78 come first (3 × 78 = 234), then the 8 fill columns at the left of the
// first picture row.
constexpr int kPictureOffset = 234 + 8;  // first picture cell in the block (77C2)
// 30 rows of 78: 3 above the picture, 25 of picture and 2 below it.
constexpr int kBlockLength = 2340;

// The step between picture rows is the whole screen width of 78, not the picture's 64, because 6
// fill codes end each row and 8 start the next.
int CellAt(const Bytes& block, int column, int row) {
    return ByteAt(block, static_cast<std::size_t>(kPictureOffset + 78 * row + column));
}

// Fits like the conversion job does and encodes the fitted picture.
Bytes FitAndEncode(MemoryPicture& picture, int width, int height, BorderChoice border) {
    // The fit must run before the encoding, which is told the fixed picture size and not the size
    // passed in here. The caller's picture stays changed afterwards, which some tests rely on.
    const ScreenFraming framing = FitStandardScreen(test_support::Mikrosha(), picture, width, height, border);
    return EncodeScreenBlock(picture, test_support::Mikrosha().pictureWidth(), test_support::Mikrosha().pictureHeight(),
                             framing);
}

// Every screen position outside the 64 × 25 picture window.
bool IsFill(int offset) {
    const int row = offset / 78;
    const int column = offset % 78;
    return row < 3 || row > 27 || column < 8 || column > 71;
}

TEST(FitStandardScreen, MakesFourRunsOfTheFillCode) {
    struct Case {
        BorderChoice border;
        char fill;
    };
    // A cell with all four pixels black has the code 00 and one with all four white has 17, so the
    // border colours are ordinary cell codes. The runs add up to the screen: 8 + 64 + 6 = 78
    // columns and 234 + 156 codes, or 3 + 2 rows.
    for (const Case& c : {Case{BorderChoice::Black, '\x00'}, Case{BorderChoice::White, '\x17'}}) {
        MemoryPicture picture(128, 50);
        const ScreenFraming framing = FitStandardScreen(test_support::Mikrosha(), picture, 128, 50, c.border);
        EXPECT_EQ(std::string(234, c.fill), framing.LeadRun);
        EXPECT_EQ(std::string(8, c.fill), framing.RowStartRun);
        EXPECT_EQ(std::string(6, c.fill), framing.RowEndRun);
        EXPECT_EQ(std::string(156, c.fill), framing.TailRun);
    }
}

TEST(FitStandardScreen, PlacesTheCellsOffCentreOnThe78x30Screen) {
    MemoryPicture picture(128, 50, kWhite);
    // Each lit pixel of a 2 × 2 cell adds its own bit: top left 01, top right 02, bottom right 04,
    // bottom left 10 (hex). One dark pixel therefore takes its bit from 17: 16, 15, 07 and 13 for
    // the four corners below.
    picture.setPixel(0, 0, kBlack);     // cell (0, 0): top-left dark
    picture.setPixel(127, 0, kBlack);   // cell (63, 0): top-right dark
    picture.setPixel(0, 49, kBlack);    // cell (0, 24): bottom-left dark
    picture.setPixel(127, 49, kBlack);  // cell (63, 24): bottom-right dark
    const Bytes block = FitAndEncode(picture, 128, 50, BorderChoice::Black);
    ASSERT_EQ(static_cast<std::size_t>(kBlockLength), block.size());
    // Target addresses 77C2, 7801, 7F12, 7F51 are offsets from 76D0.
    EXPECT_EQ(0x16, ByteAt(block, 0x77C2 - 0x76D0));
    EXPECT_EQ(0x15, ByteAt(block, 0x7801 - 0x76D0));
    EXPECT_EQ(0x07, ByteAt(block, 0x7F12 - 0x76D0));
    EXPECT_EQ(0x13, ByteAt(block, 0x7F51 - 0x76D0));
    for (int offset = 0; offset < kBlockLength; ++offset) {
        if (IsFill(offset)) {
            ASSERT_EQ(0x00, ByteAt(block, static_cast<std::size_t>(offset))) << "fill offset " << offset;
        }
    }
}

TEST(FitStandardScreen, CropsALargerPictureAtTheRightAndBottom) {
    MemoryPicture picture(200, 80, kBlack);
    for (int y = 0; y < 80; ++y) {
        for (int x = 128; x < 200; ++x) {
            picture.setPixel(x, y, kWhite);
        }
    }
    // Column 128 and row 50 are the first ones cut off. Being white, they would light a bit in
    // some cell if the crop were one pixel too wide or shifted.
    for (int x = 0; x < 200; ++x) {
        picture.setPixel(x, 50, kWhite);
    }
    const Bytes block = FitAndEncode(picture, 200, 80, BorderChoice::White);
    EXPECT_EQ(128, picture.width());
    EXPECT_EQ(50, picture.height());
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 64; ++column) {
            ASSERT_EQ(0x00, CellAt(block, column, row)) << column << "," << row;
        }
    }
}

TEST(FitStandardScreen, PaintsTheExtensionInTheBorderColour) {
    for (const BorderChoice border : {BorderChoice::Black, BorderChoice::White}) {
        MemoryPicture picture(100, 40, kBlack);
        const Bytes block = FitAndEncode(picture, 100, 40, border);
        const int fill = border == BorderChoice::White ? 0x17 : 0x00;
        for (int offset = 0; offset < kBlockLength; ++offset) {
            // Row and column count from the picture's first cell, so they are negative in the lead
            // rows and the left border. The 100 × 40 pixels cover 50 × 20 cells, and everything
            // else must be fill.
            const int row = offset / 78 - 3;
            const int column = offset % 78 - 8;
            const bool dark = row >= 0 && row < 20 && column >= 0 && column < 50;
            ASSERT_EQ(dark ? 0x00 : fill, ByteAt(block, static_cast<std::size_t>(offset))) << "offset " << offset;
        }
    }
}

TEST(FitStandardScreen, KeepsTheLitColumnAndRowOfAnOddPicture) {
    // 101 × 41 black picture, working size 102 × 42: column 101 and row 41 stay white inside the border.
    MemoryPicture picture(101, 41, kBlack);
    const Bytes block = FitAndEncode(picture, 102, 42, BorderChoice::Black);
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 64; ++column) {
            int expected = 0x00;
            // Only the right half of cell column 50 is lit, 02 + 04 = 06, and only the lower half
            // of row 20, 10 + 04 = 14 (hex). Where they cross, just the top left pixel is dark,
            // which gives 16.
            if (column == 50 && row < 20) {
                expected = 0x06;
            } else if (column < 50 && row == 20) {
                expected = 0x14;
            } else if (column == 50 && row == 20) {
                expected = 0x16;
            }
            ASSERT_EQ(expected, CellAt(block, column, row)) << column << "," << row;
        }
    }
}

TEST(FitStandardScreen, CropsWidthAndPaintsRowsOfAWideShortPicture) {
    MemoryPicture picture(200, 30, kBlack);
    const Bytes block = FitAndEncode(picture, 200, 30, BorderChoice::White);
    // 30 pixel rows make 15 cell rows, so row 14 is the last of the picture and row 15 the first
    // painted one.
    EXPECT_EQ(0x00, CellAt(block, 63, 14));
    EXPECT_EQ(0x17, CellAt(block, 0, 15));
    EXPECT_EQ(0x17, CellAt(block, 63, 24));
}

TEST(FitStandardScreen, ASecondFitChangesNoPixelOnlyTheRuns) {
    MemoryPicture picture(100, 40, kBlack);
    FitAndEncode(picture, 100, 40, BorderChoice::White);
    const MemoryPicture afterFirst = picture;
    // The picture is already 128 × 50, so nothing is left to crop or paint. The white area of the
    // first fit stays as pixels from column 50 and row 20 on, and only the runs around it turn
    // black.
    const Bytes second = FitAndEncode(picture, 128, 50, BorderChoice::Black);
    EXPECT_EQ(afterFirst.colours(), picture.colours());
    EXPECT_EQ(0x00, ByteAt(second, 0));
    EXPECT_EQ(0x00, ByteAt(second, 2339));
    EXPECT_EQ(0x17, CellAt(second, 50, 0));
    EXPECT_EQ(0x17, CellAt(second, 0, 20));
    EXPECT_EQ(0x00, CellAt(second, 49, 19));
}

TEST(FitStandardScreen, AlwaysGivesA2340ByteBlockFramedByFill) {
    for (const auto& [width, height] : {std::pair{0, 0}, {1, 1}, {2, 100}, {500, 2}, {128, 50}, {129, 51}}) {
        MemoryPicture picture(width, height, kBlack);
        const Bytes block = FitAndEncode(picture, width + width % 2, height + height % 2, BorderChoice::White);
        // The size is asserted first, since substr throws when its start lies beyond the end of
        // the block.
        ASSERT_EQ(2340u, block.size());
        EXPECT_EQ(std::string(234, '\x17'), block.substr(0, 234));
        EXPECT_EQ(std::string(156, '\x17'), block.substr(2340 - 156));
    }
}

}  // namespace
}  // namespace mikropic
