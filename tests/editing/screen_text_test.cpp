/*
 * Checks where text lands on the screen: a caption is centred under the picture, and placed texts
 * turn into one cell edit for each letter. Text that does not fit or has no machine code is
 * refused with an error, not cut.
 */
#include "editing/screen_text.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace mikropic {
namespace {

TEST(ScreenTextTest, theCaptionIsCentredInTheRowBelowThePicture) {
    struct CaptionCase {
        std::string caption;
        int column;
    };
    // The Mikrosha's picture covers columns 8 to 71 and rows 3 to 27.
    const CaptionCase cases[] = {
        {"", 40},
        {"AB", 39},
        {"ABC", 38},
        {std::string(64, 'A'), 8},
        {std::string(70, 'A'), 5},
        {std::string(78, 'A'), 0},
    };
    const MachineDescription& mikrosha = Machine(MachineId::Mikrosha);
    // The start is 8 + (64 - letters) / 2, rounded down: 3 letters give 38, and 70 letters reach
    // out past the picture to 5. For 78 letters that would be 1, with the end off the screen, so
    // the caption moves left to 0.
    for (const CaptionCase& test : cases) {
        const PlacedText placed = CaptionText(mikrosha, test.caption);
        EXPECT_EQ(placed.cell, (CellPosition{test.column, 28})) << test.caption.size() << " letters";
        EXPECT_EQ(placed.text, test.caption);
    }
    try {
        CaptionText(mikrosha, std::string(79, 'A'));
        ADD_FAILURE() << "a caption wider than the screen";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "the caption is 79 letters, more than the 78 columns of the screen");
    }
}

TEST(ScreenTextTest, placedTextsAreOneEditALetterLaterOnesOverEarlier) {
    // Cell 77,29 appears twice, first 61 from "Да" and then 31 from "1". The list keeps both, so
    // whoever applies it must go in order for the later text to win. An empty text adds nothing.
    const std::vector<CellEdit> edits = TextEdits({{{76, 29}, "Да"}, {{77, 29}, "1"}, {{0, 0}, ""}}, 78, 30);
    EXPECT_EQ(edits, (std::vector<CellEdit>{{{76, 29}, 0x64}, {{77, 29}, 0x61}, {{77, 29}, 0x31}}));
}

TEST(ScreenTextTest, textThatLeavesTheScreenOrHasStrangeLettersIsRefused) {
    struct BadCase {
        PlacedText text;
        std::string error;
    };
    // Three letters from column 76 need columns 76 to 78, and the last is 77. The messages begin
    // with the option and the place, so one text among several can be found.
    const BadCase cases[] = {
        {{{76, 0}, "ABC"}, "--text 76,0: 3 letters do not fit the 78 x 30 screen there"},
        {{{0, 30}, "A"}, "--text 0,30: 1 letters do not fit the 78 x 30 screen there"},
        {{{-1, 0}, "A"}, "--text -1,0: 1 letters do not fit the 78 x 30 screen there"},
        {{{0, 0}, "~"}, "--text 0,0: the machine has no letter '~'"},
    };
    for (const BadCase& bad : cases) {
        try {
            TextEdits({bad.text}, 78, 30);
            ADD_FAILURE() << "no error, expected: " << bad.error;
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), bad.error);
        }
    }
}

}  // namespace
}  // namespace mikropic
