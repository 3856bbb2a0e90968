/*
 * Checks a character screen that lays a user's edits over converted codes. Changes by pixel, code,
 * text or rectangle share one undo history, and the tests compare the visible grid as hex text.
 * Undoing takes an edit off, so that the converted code beneath shows again, and this layering
 * lets edits outlive a new conversion. A change that leaves the screen is refused, except that
 * rectangles are cut at the edge.
 */
#include "editing/edited_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"

namespace mikropic {
namespace {

// The screen as rows of two-digit hex codes, so that a failure shows the grid.
std::string gridText(const EditedScreen& screen) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int row = 0; row < screen.rows(); ++row) {
        for (int column = 0; column < screen.columns(); ++column) {
            const std::uint8_t code = screen.code({column, row});
            // The high half of the byte comes first, so 0x17 prints as "17". Each row, the last
            // one too, ends with a line break, which the expected texts must include.
            text += kDigits[code >> 4];
            text += kDigits[code & 0x0F];
            text += column + 1 < screen.columns() ? " " : "\n";
        }
    }
    return text;
}

// A 4 x 3 screen whose converted codes are all the full block.
EditedScreen litScreen() {
    return EditedScreen(4, 3, Bytes(12, '\x17'));
}

TEST(EditedScreenTest, blockPixelsLightAndDarkenTheirQuarter) {
    struct PixelCase {
        int x;
        int y;
        bool lit;
        std::uint8_t startCode;
        std::uint8_t expected;
    };
    // Quarter by quarter, from the dark block and from the full one: top-left 01, top-right 02, bottom-right 04,
    // bottom-left 10.
    const PixelCase cases[] = {
        {0, 0, true, 0x00, 0x01},
        {1, 0, true, 0x00, 0x02},
        {1, 1, true, 0x00, 0x04},
        {0, 1, true, 0x00, 0x10},
        {0, 0, false, 0x17, 0x16},
        {1, 0, false, 0x17, 0x15},
        {1, 1, false, 0x17, 0x13},
        {0, 1, false, 0x17, 0x07},
        // A letter is no block: the pixel starts from the dark block.
        {1, 1, true, 0x41, 0x04},
        {1, 1, false, 0x41, 0x00},
    };
    for (const PixelCase& pixel : cases) {
        EditedScreen screen(2, 2, Bytes(4, static_cast<char>(pixel.startCode)));
        // A cell is 2 x 2 pixels, so adding 2 moves the pixel into cell 1,1 and keeps its quarter.
        // Pixel 1,0 becomes 3,2: column 3 / 2 = 1, row 2 / 2 = 1, top right quarter. Darkening it
        // in 17 takes away 02 and leaves 15.
        screen.setBlockPixel(pixel.x + 2, pixel.y + 2, pixel.lit);
        EXPECT_EQ(screen.code({1, 1}), pixel.expected) << pixel.x << "," << pixel.y << " lit " << pixel.lit;
        EXPECT_EQ(screen.code({0, 0}), pixel.startCode);
        EXPECT_TRUE(screen.isEdited({1, 1}));
        EXPECT_FALSE(screen.isEdited({0, 1}));
    }
}

TEST(EditedScreenTest, refusesCellsAndCodesOffTheScreen) {
    EditedScreen screen = litScreen();
    const auto refuses = [](auto change, const std::string& text) {
        try {
            change();
            ADD_FAILURE() << "no error, expected: " << text;
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), text);
        }
    };
    refuses([&] { screen.setBlockPixel(8, 0, true); }, "cell 4,0 is outside the 4 x 3 screen");
    // Pixel -1 has to land in cell -1, so the halving must round down: plain C++ division gives -1
    // / 2 = 0, which is a cell on the screen.
    refuses([&] { screen.setBlockPixel(-1, 0, true); }, "cell -1,0 is outside the 4 x 3 screen");
    refuses([&] { screen.putCode({0, 3}, 0x41); }, "cell 0,3 is outside the 4 x 3 screen");
    refuses([&] { screen.putCode({0, 0}, 0x80); }, "code 128 is a command to the display, not a character");
    refuses(
        [&] {
            screen.typeText({1, 0}, "ABCD");
        },
        "the text runs past the screen's right edge: 4 letters from column 1 of 4");
    // The first edit is valid by itself. As the second is refused, the checks below for no edits
    // and no undo step show that a list is applied whole or not at all.
    refuses([&] { screen.applyEdits({{{1, 1}, 0x41}, {{9, 1}, 0x41}}); }, "cell 9,1 is outside the 4 x 3 screen");
    EXPECT_FALSE(screen.hasEdits()) << gridText(screen);
    EXPECT_FALSE(screen.canUndo());
}

TEST(EditedScreenTest, typesTextInTheMachinesLettersAlongTheRow) {
    EditedScreen screen = litScreen();
    // The result is the cell after the last letter: three letters from column 1 give column 4, one
    // past the last column, and that is no error. Letters count, not bytes, since д takes two
    // bytes in UTF-8.
    EXPECT_EQ(screen.typeText({1, 2}, "дa1"), (CellPosition{4, 2}));
    EXPECT_EQ(gridText(screen), "17 17 17 17\n17 17 17 17\n17 64 41 31\n");
}

TEST(EditedScreenTest, rectanglesAreFilledClearedInvertedAndCutAtTheEdges) {
    EditedScreen screen(4, 3, Bytes("\x01\x02\x41\x00\x10\x17\x04\x06\x00\x00\x00\x00", 12));
    // A rectangle is column, row, width and height. This one reaches from column 1 to 9 and is cut
    // to 1 to 3. Block codes flip their four quarters (02 becomes 15, the rest of 17), while the
    // letter 41 stays as it is.
    screen.invert({1, 0, 9, 2});
    EXPECT_EQ(gridText(screen), "01 15 41 17\n10 00 13 11\n00 00 00 00\n");
    // Columns -1 to 1 and rows 2 to 6 leave only columns 0 and 1 of row 2: the part off the screen
    // is dropped, and the rectangle is not shifted to fit.
    screen.fill({-1, 2, 3, 5}, 0x2A);
    EXPECT_EQ(gridText(screen), "01 15 41 17\n10 00 13 11\n2A 2A 00 00\n");
    screen.clear({0, 0, 1, 3});
    EXPECT_EQ(gridText(screen), "00 15 41 17\n00 00 13 11\n00 2A 00 00\n");
}

TEST(EditedScreenTest, copyAndMoveTakeTheCellsAsShownAndMayOverlap) {
    struct MoveCase {
        const char* name;
        bool move;
        CellRect area;
        CellPosition to;
        const char* expected;
    };
    // The overlapping cases need the source read before anything is written: copying 01 02 03 one
    // cell to the right in place would spread 01 along the row. A move must also clear its source
    // before it writes the target, or cell 1,1, which lies in both areas, would end as 00 instead
    // of 01.
    const MoveCase cases[] = {
        {"copy apart", false, {0, 0, 2, 1}, {2, 2}, "01 02 03 04\n05 06 07 10\n11 12 01 02\n"},
        {"copy overlapping", false, {0, 0, 3, 1}, {1, 0}, "01 01 02 03\n05 06 07 10\n11 12 13 14\n"},
        {"copy cut at the edge", false, {0, 1, 4, 1}, {2, 2}, "01 02 03 04\n05 06 07 10\n11 12 05 06\n"},
        {"move apart", true, {0, 0, 2, 1}, {2, 2}, "00 00 03 04\n05 06 07 10\n11 12 01 02\n"},
        {"move overlapping", true, {0, 0, 2, 2}, {1, 1}, "00 00 03 04\n00 01 02 10\n11 05 06 14\n"},
    };
    for (const MoveCase& test : cases) {
        EditedScreen screen(4, 3, Bytes("\x01\x02\x03\x04\x05\x06\x07\x10\x11\x12\x13\x14", 12));
        if (test.move) {
            screen.move(test.area, test.to);
        } else {
            screen.copy(test.area, test.to);
        }
        EXPECT_EQ(gridText(screen), test.expected) << test.name;
        // A single undo has to restore both the cleared source and the written target.
        ASSERT_TRUE(screen.undo()) << test.name;
        EXPECT_FALSE(screen.hasEdits()) << test.name << ": one step\n" << gridText(screen);
    }
}

TEST(EditedScreenTest, undoAndRedoRetraceEveryStep) {
    EditedScreen screen = litScreen();
    // seen[n] is the grid after n steps. Four steps give five entries, so undoing step n must show
    // seen[n - 1] and redoing it must show seen[n].
    std::vector<std::string> seen{gridText(screen)};
    screen.putCode({0, 0}, 0x41);
    seen.push_back(gridText(screen));
    screen.typeText({0, 1}, "OK");
    seen.push_back(gridText(screen));
    screen.invert({0, 0, 4, 3});
    seen.push_back(gridText(screen));
    // Dropping the edits is a step too, so the first undo below brings the typed and inverted
    // cells back.
    screen.clearEdits();
    seen.push_back(gridText(screen));
    EXPECT_FALSE(screen.hasEdits());
    for (std::size_t step = seen.size() - 1; step > 0; --step) {
        ASSERT_TRUE(screen.undo());
        EXPECT_EQ(gridText(screen), seen[step - 1]) << "undo to step " << step - 1;
    }
    EXPECT_FALSE(screen.undo());
    for (std::size_t step = 1; step < seen.size(); ++step) {
        ASSERT_TRUE(screen.redo());
        EXPECT_EQ(gridText(screen), seen[step]) << "redo to step " << step;
    }
    EXPECT_FALSE(screen.redo());
    // This leaves one step to redo. Without it the check below would pass on a redo history that
    // was already empty.
    screen.undo();
    screen.putCode({3, 2}, 0x20);
    EXPECT_FALSE(screen.canRedo()) << "a new step forgets the steps taken back";
}

TEST(EditedScreenTest, aStrokeIsOneStepAndAStepThatChangesNothingIsNone) {
    EditedScreen screen = litScreen();
    screen.beginGroup();
    // Pixels 0 to 7 cover the top halves of four cells, two pixels to a cell: 17 loses 01 and
    // becomes 16, then loses 02 and becomes 14. The group around the loop joins the eight changes
    // into one step.
    for (int x = 0; x < 8; ++x) {
        screen.setBlockPixel(x, 0, false);
    }
    screen.endGroup();
    EXPECT_EQ(gridText(screen), "14 14 14 14\n17 17 17 17\n17 17 17 17\n");
    screen.putCode({0, 2}, 0x17);
    // The stroke already left 14 as an edit in these four cells, so neither their codes nor their
    // edited state change. The put before it differs: its cell showed 17 from the conversion and
    // was not yet edited.
    screen.fill({0, 0, 4, 1}, 0x14);
    ASSERT_TRUE(screen.undo()) << "the fill that changed nothing is no step";
    EXPECT_FALSE(screen.isEdited({0, 2})) << "putting the code the cell shows is a step: the cell is the user's now";
    EXPECT_TRUE(screen.isEdited({3, 0}));
    ASSERT_TRUE(screen.undo());
    EXPECT_FALSE(screen.hasEdits());
    EXPECT_FALSE(screen.canUndo());
}

TEST(EditedScreenTest, keepsAtLeastAHundredSteps) {
    EditedScreen screen(78, 30, Bytes(78 * 30, '\0'));
    const int steps = static_cast<int>(kUndoSteps) + 5;
    for (int step = 0; step < steps; ++step) {
        // Steps run along the rows (step 78 is cell 0,1), so they touch different cells up to 78 *
        // 30 = 2340 steps, and each step left standing counts as one edit. The codes cycle from 20
        // to 7E and stay below 80, which would be refused.
        screen.putCode({step % 78, step / 78 % 30}, static_cast<std::uint8_t>(0x20 + step % 0x5F));
    }
    int undone = 0;
    while (screen.undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(kUndoSteps));
    EXPECT_GE(kUndoSteps, 100U);
    EXPECT_EQ(screen.edits().size(), 5U) << "the five oldest steps stay, past the steps kept";
}

TEST(EditedScreenTest, editsSurviveANewConversion) {
    EditedScreen screen = litScreen();
    screen.typeText({0, 0}, "HI");
    // Pixel 7,5 is the bottom right quarter of cell 3,2, so 17 becomes 13. The edit holds that
    // whole code and not the single pixel: over the new dark conversion the cell still shows 13.
    screen.setBlockPixel(7, 5, false);
    screen.setConverted(4, 3, Bytes(12, '\x00'));
    EXPECT_EQ(gridText(screen), "48 49 00 00\n00 00 00 00\n00 00 00 13\n");
    ASSERT_TRUE(screen.undo());
    EXPECT_EQ(gridText(screen), "48 49 00 00\n00 00 00 00\n00 00 00 00\n") << "undo applies to the new cells";
    screen.setConverted(2, 1, Bytes(2, '\x17'));
    EXPECT_EQ(gridText(screen), "48 49\n") << "a smaller grid keeps the edits within it";
    EXPECT_EQ(screen.edits(), (std::vector<CellEdit>{{{0, 0}, 0x48}, {{1, 0}, 0x49}}));
    screen.clearEdits();
    EXPECT_EQ(gridText(screen), "17 17\n");
}

}  // namespace
}  // namespace mikropic
