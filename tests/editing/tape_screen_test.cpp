/*
 * Checks that a tape image opened as a screen can be saved again with nothing lost. The cases come
 * from files(), which takes stored samples or runs patterned() codes through the image builders.
 * Two tests take each case through OpenTapeScreen and SaveTapeScreen, once untouched and once with
 * edits. Two more cover EditedTapeImage, which lays edits over raw bytes, and the error for bytes
 * that are no tape image.
 */
#include "editing/tape_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/error.h"
#include "support/byte_difference.h"
#include "tape/display_programs.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_tape.h"
#include "tape/tape_image.h"

namespace mikropic {
namespace {

// Copies the stream buffer in binary mode, so zero bytes and line ends arrive unchanged. A file
// that cannot be opened is neither good nor at its end, which fails the expectation with its name.
Bytes goldenFile(const std::string& name) {
    std::ifstream file(std::string(MIKROPIC_GOLDEN_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    EXPECT_TRUE(file.good() || file.eof()) << name;
    return bytes.str();
}

Bytes patterned(std::size_t length) {
    Bytes codes;
    for (std::size_t i = 0; i < length; ++i) {
        // In hex the codes run 17 01 02 03 04 17 06 00 01 02 17 and repeat after 35. No two
        // neighbours are equal, so a screen shifted by one cell cannot pass for the right one.
        codes += static_cast<char>(i % 5 == 0 ? 0x17 : i % 7);
    }
    return codes;
}

struct FileCase {
    const char* name;
    MachineId machine;
    Bytes image;
    TapeLayout layout;
    // Zero means that the case does not check the screen's size.
    int columns;
    int rows;
};

// The short-row case holds 100 codes: at 78 columns they fill one row and 22 cells of a second,
// hence 2 rows.
std::vector<FileCase> files() {
    const Bytes screen = patterned(78 * 30);
    const DisplayPrograms programs = DisplayProgramsFor(TapeSignal::Inverted);
    return {
        {"mikrosha standard", MachineId::Mikrosha, goldenFile("sample-standard-black.rkm"), TapeLayout::StandardScreen,
         78, 30},
        {"mikrosha free size", MachineId::Mikrosha, goldenFile("sample-free-4000.rkm"), TapeLayout::FreeSize, 0, 0},
        {"mikrosha compressed", MachineId::Mikrosha, goldenFile("sample-autostart-compressed.rkm"),
         TapeLayout::AutostartCompressed, 78, 30},
        {"mikrosha plain, inverted signal", MachineId::Mikrosha,
         BuildShowingTapeImage(Machine(MachineId::Mikrosha), screen, false, programs), TapeLayout::AutostartPlain, 78,
         30},
        {"radio86 standard", MachineId::Radio86,
         BuildMachineTapeImage(Machine(MachineId::Radio86), 0x76D0, screen, {}, true, 78, 30),
         TapeLayout::StandardScreen, 78, 30},
        {"radio86 free size, short last row", MachineId::Radio86, BuildRadio86TapeImage(0x3000, patterned(100)),
         TapeLayout::FreeSize, 78, 2},
        {"radio86 compressed", MachineId::Radio86,
         BuildShowingTapeImage(Machine(MachineId::Radio86), screen, true, DisplayProgramsFor(TapeSignal::Standard)),
         TapeLayout::AutostartCompressed, 78, 30},
    };
}

TEST(TapeScreenTest, savingTheScreenAsOpenedGivesTheFileBack) {
    for (const FileCase& file : files()) {
        const TapeScreen opened = OpenTapeScreen(file.image, file.machine);
        EXPECT_EQ(opened.inspection.layout, file.layout) << file.name;
        const Screen loaded = ReadScreenTapeImage(file.image, Machine(file.machine));
        EXPECT_EQ(opened.screen.convertedScreen().address, loaded.address) << file.name;
        EXPECT_EQ(opened.screen.shown().standard, file.layout != TapeLayout::FreeSize) << file.name;
        if (file.columns > 0) {
            EXPECT_EQ(opened.screen.columns(), file.columns) << file.name;
            EXPECT_EQ(opened.screen.rows(), file.rows) << file.name;
        }
        EXPECT_EQ(test_support::FirstByteDifference(file.image, SaveTapeScreen(opened, opened.screen.codes())), "")
            << file.name;
    }
}

TEST(TapeScreenTest, anEditedScreenIsSavedInItsLayoutAndReadsBackEdited) {
    for (const FileCase& file : files()) {
        TapeScreen opened = OpenTapeScreen(file.image, file.machine);
        // The last column of the first row: that row is full even in the case whose second row is
        // short.
        const CellPosition last{opened.screen.columns() - 1, 0};
        opened.screen.typeText({0, 0}, "ЭКРАН");
        opened.screen.putCode(last, 0x2A);
        const Bytes saved = SaveTapeScreen(opened, opened.screen.codes());
        // An assertion that ends the test, because the loop below indexes both images by the saved
        // one's length.
        ASSERT_EQ(saved.size(), file.image.size()) << file.name;
        const TapeScreen again = OpenTapeScreen(saved, file.machine);
        EXPECT_EQ(again.inspection.layout, file.layout) << file.name;
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(again.inspection.warnings.empty()) << file.name << ": " << again.inspection.warnings.front();
        EXPECT_EQ(again.screen.codes(), opened.screen.codes()) << file.name;
        EXPECT_EQ(again.screen.converted().substr(0, 5), "\x7C\x6B\x72\x61\x6E") << file.name;
        // Nothing but the screen's cells, and a checksum that covers them, differs from the file read.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            differing += saved[i] != file.image[i] ? 1 : 0;
        }
        // Five typed letters and one code put directly change at most 6 cells, and the checksum 2
        // bytes. Fewer may differ, as a cell can already hold its new code.
        EXPECT_LE(differing, 6U + 2U) << file.name;
    }
}

TEST(TapeScreenTest, editsLaidOverAFileLeaveItAsItIsWithoutAny) {
    const Bytes image = goldenFile("sample-standard-black.rkm");
    EXPECT_EQ(EditedTapeImage(image, MachineId::Mikrosha, {}), image);
    // Column 77 of row 29 is cell 29 * 78 + 77 = 2339, and 4 bytes stand before the cells, which
    // gives offset 2343.
    const Bytes edited = EditedTapeImage(image, MachineId::Mikrosha, {{{77, 29}, 0x41}});
    EXPECT_EQ(test_support::FirstByteDifference(image, edited),
              "first difference at offset 0x927 (2343): expected 0x00, actual 0x41");
}

TEST(TapeScreenTest, bytesInNoLayoutAreRefusedAsTheToolsRefuseThem) {
    try {
        OpenTapeScreen("\x76\xD0\x7F", MachineId::Mikrosha);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(error.what()).rfind("Not a Mikrosha tape image: ", 0), 0U) << error.what();
    }
}

}  // namespace
}  // namespace mikropic
