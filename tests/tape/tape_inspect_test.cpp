/*
 * Checks how InspectTapeImage tells the tape layouts apart and what InspectionReport says about
 * each. Small helpers build well-formed files through BuildTapeImage, and changed then spoils
 * single bytes of them. One table pairs files with the layout, screen offset and full report
 * expected; a second pairs files that fit no layout with the exact reason. The last two tests look
 * for false matches, cutting good files at each possible length and feeding in random bytes.
 */
#include "tape/tape_inspect.h"
#include "tape/tape_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "screen/screen_fit.h"
#include "support/machines.h"
#include "tape/display_programs.h"
#include "tape/tape_image.h"

namespace mikropic {
namespace {

// A screen block whose codes vary, so that a file read at a wrong offset would not pass unnoticed.
Bytes patternedBlock(std::size_t length) {
    Bytes block;
    for (std::size_t i = 0; i < length; ++i) {
        block += static_cast<char>(i % 3 == 0 ? 0x17 : 0x05);
    }
    return block;
}

Bytes freeSizeFile(std::int32_t address, int columns, int rows) {
    // No program and the flag false select the free-size form. The product is taken as int, before
    // the cast; the largest grid used here, 300 x 250, gives 75000.
    return BuildTapeImage(address, patternedBlock(static_cast<std::size_t>(columns * rows)), {}, false, columns, rows);
}

// The standard screen's last 156 codes are always the border's fill code.
Bytes standardScreenBlock() {
    Bytes block = patternedBlock(test_support::Mikrosha().screenLength());
    // Takes out 156 codes and puts in 156 zeros, so the length stays 2340; 156 is two rows of 78.
    // The zeros matter when the end address is changed to 7FF1: the range is then 2338 cells, and
    // a free-size file of that range is also 2346 bytes long. The last two codes lie where its
    // grid-size bytes would be, and 00 00 fits no grid of 2338.
    block.replace(block.size() - 156, 156, 156, '\0');
    return block;
}

Bytes standardFile() {
    // Columns and rows are 0 because this form stores no grid size. The 78 x 30 in the expected
    // reports has to follow from the layout alone.
    return BuildTapeImage(test_support::Mikrosha().screenAddress, standardScreenBlock(), {}, true, 0, 0);
}

Bytes autostartFile(const Bytes& program) {
    // The screen address stays that of the screen itself; the start address in the header comes
    // out 208 bytes lower, at 7600, because the program is put in front.
    return BuildTapeImage(test_support::Mikrosha().screenAddress, standardScreenBlock(), program, true, 0, 0);
}

Bytes plainAutostartFile() {
    return autostartFile(BuildDisplayPrograms().PlainDisplayProgram);
}
Bytes compressedAutostartFile() {
    return autostartFile(BuildDisplayPrograms().CompressedDisplayProgram);
}

// Takes the image by value, so calls can be nested and the source stays as it was. The offset
// counts from the first header byte and must lie inside the image.
Bytes changed(Bytes image, std::size_t offset, std::uint8_t value) {
    image[offset] = static_cast<char>(value);
    return image;
}

// An autostart file as the program wrote it before the end address and the polarity flag were mended.
Bytes oldAutostartFile() {
    // Bytes 2 and 3 are the end address, here 80C3, which is 198 bytes past the real end 7FFD. The
    // flag's offset counts from the start of the display program, so the 4 header bytes are added
    // to it.
    return changed(changed(changed(plainAutostartFile(), 2, 0x80), 3, 0xC3), 4 + kTapePolarityFlagOffset, 0x76);
}

struct LayoutCase {
    const char* name;
    // A function rather than the bytes, so that a file is built when its test runs and not while
    // the table is initialised, before main, when objects of other source files may not be ready.
    std::function<Bytes()> file;
    TapeLayout layout;
    // Counted from the start of the file: 4 just behind the header, or 4 + 208 = 212 behind a
    // display program.
    std::size_t screenOffset;
    const char* report;
};

class InspectLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(InspectLayoutTest, FindsTheLayoutAndReportsIt) {
    const TapeInspection inspection = InspectTapeImage(GetParam().file());
    EXPECT_EQ(inspection.layout, GetParam().layout);
    EXPECT_EQ(inspection.screenOffset, GetParam().screenOffset);
    // Compares the whole text, so the order of the lines, the wording of the warnings and the
    // final newline are all fixed. Rewording the report means changing the table too.
    EXPECT_EQ(InspectionReport(inspection), GetParam().report);
}

// Several cases sit on a boundary. 14 x 167 cells at 76D0 give 2346 bytes, as long as a standard
// screen, but end at 7FF1 with grid bytes 0E A7. 32 cells from FFE0 end exactly at FFFF and are
// consistent, while 8192 from F000 wrap to 0FFF. For 75000 cells from 4000 the header spans just
// 9464, so the count has to come from the file's length. Grid byte 2C stands for 300 columns
// because 44 x 200 is not 60000.
const LayoutCase kLayoutCases[] = {
    {"FreeSize", [] { return freeSizeFile(0x4000, 50, 30); }, TapeLayout::FreeSize, 4,
     "layout: free size\n"
     "start address: 4000\n"
     "end address: 45DB\n"
     "data bytes: 1500\n"
     "grid: 50 x 30 cells (grid-size bytes 32 1E)\n"
     "consistent: yes\n"},
    {"FreeSizeWiderThanTheGridBytes", [] { return freeSizeFile(0, 300, 200); }, TapeLayout::FreeSize, 4,
     "layout: free size\n"
     "start address: 0000\n"
     "end address: EA5F\n"
     "data bytes: 60000\n"
     "grid: 300 x 200 cells (grid-size bytes 2C C8)\n"
     "consistent: yes\n"},
    {"FreeSizeAtTheStandardScreenWithItsLength",
     [] { return freeSizeFile(test_support::Mikrosha().screenAddress, 14, 167); }, TapeLayout::FreeSize, 4,
     "layout: free size\n"
     "start address: 76D0\n"
     "end address: 7FF1\n"
     "data bytes: 2338\n"
     "grid: 14 x 167 cells (grid-size bytes 0E A7)\n"
     "consistent: yes\n"},
    {"FreeSizeEndingAtFFFF", [] { return freeSizeFile(0xFFE0, 1, 32); }, TapeLayout::FreeSize, 4,
     "layout: free size\n"
     "start address: FFE0\n"
     "end address: FFFF\n"
     "data bytes: 32\n"
     "grid: 1 x 32 cells (grid-size bytes 01 20)\n"
     "consistent: yes\n"},
    // The converter writes such files, with a warning; they load, but past FFFF.
    {"FreeSizeRunningPastFFFF", [] { return freeSizeFile(0xF000, 64, 128); }, TapeLayout::FreeSize, 4,
     "layout: free size\n"
     "start address: F000\n"
     "end address: 0FFF\n"
     "data bytes: 8192\n"
     "grid: 64 x 128 cells (grid-size bytes 40 80)\n"
     "warning: the 8192 cells from F000 run past FFFF, the end of the Mikrosha's memory: the header's range wraps "
     "round to 0000\n"
     "consistent: no\n"},
    {"FreeSizeLongerThanTheAddressSpace", [] { return freeSizeFile(0x4000, 300, 250); }, TapeLayout::FreeSize, 4,
     "layout: free size\n"
     "start address: 4000\n"
     "end address: 64F7\n"
     "data bytes: 75000\n"
     "grid: 300 x 250 cells (grid-size bytes 2C FA)\n"
     "warning: the 75000 cell codes do not fit the 64 KiB address space: the header's range wraps\n"
     "consistent: no\n"},
    {"StandardScreen", standardFile, TapeLayout::StandardScreen, 4,
     "layout: standard screen\n"
     "start address: 76D0\n"
     "end address: 7FF3\n"
     "data bytes: 2340\n"
     "grid: 78 x 30 cells\n"
     "consistent: yes\n"},
    {"StandardScreenWithAWrongEndAndClosing", [] { return changed(changed(standardFile(), 3, 0xF1), 2345, 0x1A); },
     TapeLayout::StandardScreen, 4,
     "layout: standard screen\n"
     "start address: 76D0\n"
     "end address: 7FF1\n"
     "data bytes: 2340\n"
     "grid: 78 x 30 cells\n"
     "warning: the end address 7FF1 does not close the screen at 7FF3\n"
     "warning: the closing bytes are 00 1A, not 00 00\n"
     "consistent: no\n"},
    {"AutostartPlain", plainAutostartFile, TapeLayout::AutostartPlain, 212,
     "layout: autostart with the plain display program\n"
     "start address: 7600\n"
     "end address: 7FFD\n"
     "data bytes: 2558 (display program 208, screen 2340, spaces 10)\n"
     "grid: 78 x 30 cells\n"
     "tape-polarity flag: 0xFF (standard tape signal)\n"
     "consistent: yes\n"},
    {"AutostartCompressed", compressedAutostartFile, TapeLayout::AutostartCompressed, 212,
     "layout: autostart with the compressed display program\n"
     "start address: 7600\n"
     "end address: 7FFD\n"
     "data bytes: 2558 (display program 208, screen 2340, spaces 10)\n"
     "grid: 78 x 30 cells, shown as 38 rows of 8 lines\n"
     "tape-polarity flag: 0xFF (standard tape signal)\n"
     "consistent: yes\n"},
    {"AutostartForAnInvertedTape",
     [] { return autostartFile(DisplayProgramsFor(TapeSignal::Inverted).CompressedDisplayProgram); },
     TapeLayout::AutostartCompressed, 212,
     "layout: autostart with the compressed display program\n"
     "start address: 7600\n"
     "end address: 7FFD\n"
     "data bytes: 2558 (display program 208, screen 2340, spaces 10)\n"
     "grid: 78 x 30 cells, shown as 38 rows of 8 lines\n"
     "tape-polarity flag: 0x00 (inverted tape signal)\n"
     "consistent: yes\n"},
    {"AutostartThatNeverStarts", oldAutostartFile, TapeLayout::AutostartPlain, 212,
     "layout: autostart with the plain display program\n"
     "start address: 7600\n"
     "end address: 80C3\n"
     "data bytes: 2558 (display program 208, screen 2340, spaces 10)\n"
     "grid: 78 x 30 cells\n"
     "tape-polarity flag: 0x76 (neither signal)\n"
     "warning: the end address 80C3 lies past the data, which ends at 7FFD: the loader waits for 198 bytes that "
     "never come, so the program never starts\n"
     "warning: the tape-polarity flag at 762E is 0x76, neither 0xFF (standard tape) nor 0x00 (inverted tape): the "
     "loader garbles every byte after it, so the program never starts\n"
     "consistent: no\n"},
    {"AutostartCutShortWithoutSpaces", [] { return changed(changed(plainAutostartFile(), 3, 0xF3), 2555, 'A'); },
     TapeLayout::AutostartPlain, 212,
     "layout: autostart with the plain display program\n"
     "start address: 7600\n"
     "end address: 7FF3\n"
     "data bytes: 2558 (display program 208, screen 2340, spaces 10)\n"
     "grid: 78 x 30 cells\n"
     "tape-polarity flag: 0xFF (standard tape signal)\n"
     "warning: the end address 7FF3 stops short of the data, which ends at 7FFD: the last 10 bytes are not loaded\n"
     "warning: the ten bytes after the screen (7FF4..7FFD) are not all spaces\n"
     "consistent: no\n"},
};

// The names become parts of the test names, so each must be unique within its table and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, InspectLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoLayoutCase {
    const char* name;
    std::function<Bytes()> file;
    const char* reason;
};

class InspectNoLayoutTest : public ::testing::TestWithParam<NoLayoutCase> {};

TEST_P(InspectNoLayoutTest, SaysWhyInOneLine) {
    const TapeInspection inspection = InspectTapeImage(GetParam().file());
    EXPECT_EQ(inspection.layout, TapeLayout::None);
    EXPECT_EQ(inspection.reason, GetParam().reason);
    // The reason carries neither prefix nor newline; the report adds both.
    EXPECT_EQ(InspectionReport(inspection), std::string("Not a Mikrosha tape image: ") + GetParam().reason + "\n");
}

// Each file breaks one thing. Grid bytes 32 1F mean 50 x 31 = 1550 cells, not 1500. The lengths in
// the reasons are the header's range plus 8: 4000 to 45DB is 1500 cells and needs 1508 bytes, and
// 0001 to 0000 wraps round to 65536 cells and needs 65544. Literals with zero bytes are given
// their length, since they would otherwise end at the first zero.
const NoLayoutCase kNoLayoutCases[] = {
    {"Empty", [] { return Bytes(); }, "too short: 0 bytes, a tape image has at least 8"},
    {"HeaderOnly", [] { return Bytes("\x76\xD0\x7F\xF3\x00", 5); }, "too short: 5 bytes, a tape image has at least 8"},
    {"UnknownProgram", [] { return changed(plainAutostartFile(), 4 + 0x70, 0xC9); },
     "unknown display program: 7600..76CF matches neither the plain nor the compressed image (they part at 7670)"},
    {"GridBytesThatFitNoGrid", [] { return changed(freeSizeFile(0x4000, 50, 30), 4 + 1500 + 1, 31); },
     "the grid-size bytes 32 1F fit no grid of the 1500 cell codes"},
    {"LengthAgainstTheHeader", [] { return freeSizeFile(0x4000, 50, 30).substr(0, 1000); },
     "length 1000 fits no layout: free size from 4000 to 45DB needs 1508 bytes, a standard screen 2346, an autostart "
     "file 2564"},
    // The header's range is the whole 64 KiB, the file carries no cell.
    {"NoCellsForTheWholeMemory", [] { return Bytes("\x00\x01\x00\x00\x00\x00\x00\x00", 8); },
     "length 8 fits no layout: free size from 0001 to 0000 needs 65544 bytes, a standard screen 2346, an autostart "
     "file 2564"},
    {"StandardScreenWithABytePastIt", [] { return standardFile() + '\0'; },
     "length 2347 fits no layout: free size from 76D0 to 7FF3 needs 2348 bytes, a standard screen 2346, an autostart "
     "file 2564"},
};

INSTANTIATE_TEST_SUITE_P(Faults, InspectNoLayoutTest, ::testing::ValuesIn(kNoLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file cut short anywhere, as by an interrupted copy, is never taken for a file of some layout.
TEST(InspectTapeImageTest, NoTruncationFitsALayout) {
    for (const Bytes& whole : {freeSizeFile(0x4000, 3, 2), standardFile(), plainAutostartFile(),
                               compressedAutostartFile(), oldAutostartFile()}) {
        // Runs from the empty file to one byte short of the whole. On the way the autostart files
        // pass 2346 bytes, the length of a standard screen, but with start address 7600 instead of
        // 76D0.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const TapeInspection inspection = InspectTapeImage(whole.substr(0, length));
            ASSERT_EQ(inspection.layout, TapeLayout::None) << "cut to " << length << " of " << whole.size();
            ASSERT_FALSE(inspection.reason.empty());
            ASSERT_EQ(inspection.reason.find('\n'), std::string::npos) << inspection.reason;
        }
    }
}

// Random bytes, also at the two fixed lengths, and at the autostart length behind its start address so that the
// display program check meets random programs.
TEST(InspectTapeImageTest, RandomBytesFitNoLayout) {
    // The fixed seed makes a failing trial repeatable with the same standard library; the
    // distributions may give other numbers with another one.
    std::mt19937 random(20240611);
    // Drawn as int and cast later, because the standard does not allow char as the type of a
    // uniform_int_distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> anyLength(0, 4000);
    for (int trial = 0; trial < 3000; ++trial) {
        // The array is built anew in each trial, so a random length is drawn even when a fixed one
        // is used. The remainder by 3 gives each of the three choices 1000 trials.
        const std::size_t lengths[] = {anyLength(random), 2346, 2564};
        Bytes bytes(lengths[trial % 3], '\0');
        for (char& b : bytes) {
            b = static_cast<char>(byte(random));
        }
        // Among the trials with the fixed length 2564 this takes numbers 2, 8, 14 and so on, 500
        // in all. The others keep a random start address, so both ways of failing at that length
        // are met.
        if (bytes.size() == 2564 && trial % 2 == 0) {
            bytes[0] = 0x76;
            bytes[1] = 0x00;
        }
        const TapeInspection inspection = InspectTapeImage(bytes);
        ASSERT_EQ(inspection.layout, TapeLayout::None) << "trial " << trial << ", " << bytes.size() << " bytes";
        ASSERT_FALSE(inspection.reason.empty());
    }
}

}  // namespace
}  // namespace mikropic
