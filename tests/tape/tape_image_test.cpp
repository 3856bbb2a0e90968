/*
 * Pins down, byte for byte, the files BuildTapeImage writes in its three forms (free size,
 * standard screen and autostart), then checks that screens survive a round trip through writer and
 * reader. The blocks come from Numbered, whose bytes depend on their position and so expose a part
 * that is shifted or swapped. Where slices are compared, the size is asserted first, because the
 * offsets mean nothing in a file of another length.
 */
#include "tape/tape_image.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bytes_matchers.h"
#include "support/machines.h"
#include "tape/display_programs.h"
#include "tape/tape_inspect.h"

namespace mikropic {
namespace {

using test_support::ByteAt;
using test_support::ByteString;
using test_support::SameBytes;

// A screen block whose bytes say where they are, so misplaced data shows.
Bytes Numbered(std::size_t length) {
    Bytes block;
    for (std::size_t i = 0; i < length; ++i) {
        // 7 and 256 share no factor, so the values run through all 256 bytes before they repeat:
        // 01, 08, 0F and so on. A block shifted by anything but a multiple of 256 therefore
        // differs in each byte.
        block += static_cast<char>(i * 7 + 1);
    }
    return block;
}

struct FreeSizeCase {
    const char* name;
    // Signed and wider than 16 bits, so that cases can leave the range 0000..FFFF: 10000 hex must
    // come out as 0000, and -1 as FFFF.
    std::int32_t address;
    int columns, rows;
    // Start address, then the address of the last cell, high byte first. Both wrap at 64 KiB: 8000
    // + 60000 cells - 1 is 16A5F, stored as 6A5F.
    int header[4];
    // The low bytes of columns and rows: 300 columns are 12C hex, stored as 2C.
    int gridBytes[2];
};

class FreeSizeLayout : public ::testing::TestWithParam<FreeSizeCase> {};

TEST_P(FreeSizeLayout, HeaderCellsGridSizeAndClosingBytes) {
    const FreeSizeCase& c = GetParam();
    const std::size_t cells = static_cast<std::size_t>(c.columns) * static_cast<std::size_t>(c.rows);
    const Bytes block = Numbered(cells);
    const Bytes image = BuildTapeImage(c.address, block, "", false, c.columns, c.rows);
    // The 8 extra bytes are four of header, two of grid size and two closing ones. An empty grid
    // still gives these 8, with an end address one below the start.
    ASSERT_EQ(cells + 8, image.size());
    EXPECT_TRUE(SameBytes(ByteString({c.header[0], c.header[1], c.header[2], c.header[3]}), image.substr(0, 4)));
    EXPECT_TRUE(SameBytes(block, image.substr(4, cells)));
    EXPECT_TRUE(SameBytes(ByteString({c.gridBytes[0], c.gridBytes[1], 0x00, 0x00}), image.substr(cells + 4)));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FreeSizeLayout,
    ::testing::Values(FreeSizeCase{"At4000_100x60", 0x4000, 50, 30, {0x40, 0x00, 0x45, 0xDB}, {0x32, 0x1E}},
                      FreeSizeCase{"At0_128x50", 0, 64, 25, {0x00, 0x00, 0x06, 0x3F}, {0x40, 0x19}},
                      FreeSizeCase{"At0_600x400", 0, 300, 200, {0x00, 0x00, 0xEA, 0x5F}, {0x2C, 0xC8}},
                      FreeSizeCase{
                          "At8000_600x400WrapsPastFFFF", 0x8000, 300, 200, {0x80, 0x00, 0x6A, 0x5F}, {0x2C, 0xC8}},
                      FreeSizeCase{"At10000_IsAt0", 0x10000, 2, 1, {0x00, 0x00, 0x00, 0x01}, {0x02, 0x01}},
                      FreeSizeCase{"AtFFFFFFFF_EndsAtNMinus2", -1, 300, 200, {0xFF, 0xFF, 0xEA, 0x5E}, {0x2C, 0xC8}},
                      FreeSizeCase{"EmptyGridEndsBelowTheStart", 0x1000, 0, 0, {0x10, 0x00, 0x0F, 0xFF}, {0x00, 0x00}},
                      FreeSizeCase{"GridBytesAreModulo256", 0, 300, 1, {0x00, 0x00, 0x01, 0x2B}, {0x2C, 0x01}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardScreenLayout, Is2346BytesWithoutGridSize) {
    const Bytes block = Numbered(2340);
    // The flag true selects the fixed form: 64 and 25 are passed in, yet the file carries neither.
    // 4 + 2340 + 2 bytes make 2346, and 76D0 + 2340 - 1 is 7FF3.
    const Bytes image = BuildTapeImage(0x76D0, block, "", true, 64, 25);
    ASSERT_EQ(2346u, image.size());
    EXPECT_TRUE(SameBytes(ByteString({0x76, 0xD0, 0x7F, 0xF3}), image.substr(0, 4)));
    EXPECT_TRUE(SameBytes(block, image.substr(4, 2340)));
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00}), image.substr(2344)));
}

TEST(AutostartLayout, CarriesTheProgramTheScreenAndTenSpacesUpTo7FFD) {
    const DisplayPrograms programs = BuildDisplayPrograms();
    const Bytes block = Numbered(2340);
    for (const Bytes* program : {&programs.plainDisplayProgram, &programs.compressedDisplayProgram}) {
        // A program goes in front of the screen, so the start address moves down by its 208 bytes,
        // from 76D0 to 7600. The parts after the header begin at 4, 212, 2552 and 2562.
        const Bytes image = BuildTapeImage(0x76D0, block, *program, true, 64, 25);
        ASSERT_EQ(2564u, image.size());
        // The end address names the last byte the file carries (7600 + 208 + 2340 + 10 - 1), not 80C3.
        EXPECT_TRUE(SameBytes(ByteString({0x76, 0x00, 0x7F, 0xFD}), image.substr(0, 4)));
        EXPECT_TRUE(SameBytes(*program, image.substr(4, 208)));
        EXPECT_TRUE(SameBytes(block, image.substr(212, 2340)));
        EXPECT_EQ(std::string(10, ' '), image.substr(2552, 10));
        EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00}), image.substr(2562)));
    }
}

TEST(AutostartLayout, EndAddressCoversExactlyTheBytesAfterTheHeader) {
    const DisplayPrograms programs = BuildDisplayPrograms();
    const Bytes image = BuildTapeImage(0x76D0, Numbered(2340), programs.plainDisplayProgram, true, 64, 25);
    const int start = ByteAt(image, 0) * 256 + ByteAt(image, 1);
    const int end = ByteAt(image, 2) * 256 + ByteAt(image, 3);
    // Header and closing bytes lie outside the range, and the end address is inclusive, hence the
    // + 1: 2564 - 6 is 2558, and so is 7FFD - 7600 + 1.
    EXPECT_EQ(image.size() - 4 - 2, static_cast<std::size_t>(end - start + 1));
}

// Each machine's file of a screen reads back as that screen: the standard screen at the machine's screen address
// (a file that shows itself too, its program aside), a free-size grid at its own address.
TEST(ScreenTapeImage, ReadsBackTheScreenItWasWrittenFrom) {
    for (const MachineDescription* machine : {&test_support::Mikrosha(), &test_support::Radio86()}) {
        SCOPED_TRACE(std::string(machine->name));
        const Screen standard{machine->screenColumns, machine->screenRows,
                              Numbered(static_cast<std::size_t>(machine->screenLength())), machine->screenAddress,
                              true};
        // The reader gets just the image and the machine, so the three rows and the address 3000
        // have to come from the file.
        const Screen freeSize{machine->screenColumns, 3, Numbered(static_cast<std::size_t>(machine->screenColumns) * 3),
                              0x3000, false};
        for (const Screen& screen : {standard, freeSize}) {
            const Bytes image = WriteScreenTapeImage(*machine, screen);
            EXPECT_EQ(ReadScreenTapeImage(image, *machine), screen);
        }
        for (const bool compressed : {false, true}) {
            // Just the codes go in here; the size, the address and the standard flag must come
            // back from the layout, whichever display program stands in front.
            const Bytes showing = BuildShowingTapeImage(*machine, standard.codes, compressed, TapeSignal::Standard);
            EXPECT_EQ(ReadScreenTapeImage(showing, *machine), standard);
        }
    }
}

}  // namespace
}  // namespace mikropic
