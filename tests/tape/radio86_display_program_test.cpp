#include "tape/radio86_display_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/bytes_matchers.h"
#include "support/machines.h"
#include "tape/radio86_tape.h"
#include "tape/tape_image.h"
#include "tape/tape_inspect.h"
#include "tape/tape_report.h"

namespace mikropic {
namespace {

using test_support::ByteAt;
using test_support::ByteString;
using test_support::SameBytes;

constexpr std::int32_t kFileEnd = 0x76C8;

// A screen whose codes say where they are, so a misplaced copy shows.
Bytes NumberedScreen() {
    Bytes screen;
    for (int i = 0; i < test_support::Mikrosha().screenLength(); ++i) {
        screen += static_cast<char>(i * 7 + 1);
    }
    return screen;
}

// The byte of the file that lands at address.
int ByteLandingAt(const Radio86ProgramFile& file, std::int32_t address) {
    return ByteAt(file.Data, static_cast<std::size_t>(address - file.Address));
}

// The value as upper-case hex digits, at least the given number.
std::string Hex(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

std::string DisplayName(Radio86Display display) {
    return display == Radio86Display::Plain ? "Plain" : "Compressed";
}

}  // namespace

void PrintTo(Radio86Display display, std::ostream* out) {
    *out << DisplayName(display);
}

namespace {

class Radio86ProgramFileLayout : public ::testing::TestWithParam<Radio86Display> {
  protected:
    const Bytes screen = NumberedScreen();
    const Radio86ProgramFile file = BuildRadio86ProgramFile(screen, GetParam(), TapeSignal::Standard);
    const Bytes program = Radio86DisplayProgram(GetParam());
};

TEST_P(Radio86ProgramFileLayout, EndsWithTheProgramsAddressOverTheLoadersReturnAddress) {
    ASSERT_EQ(kFileEnd, file.Address + static_cast<std::int32_t>(file.Data.size()) - 1);
    EXPECT_EQ(file.Address & 0xFF, ByteLandingAt(file, 0x76C7)) << "low byte first";
    EXPECT_EQ(file.Address >> 8, ByteLandingAt(file, 0x76C8));
}

TEST_P(Radio86ProgramFileLayout, HoldsTheProgramThenThePictureThenTheMonitorsWorkingArea) {
    EXPECT_TRUE(SameBytes(program, file.Data.substr(0, program.size())));
    EXPECT_EQ(0x6CDC, file.Address + static_cast<std::int32_t>(program.size())) << "the picture's copy";
    EXPECT_TRUE(SameBytes(screen, file.Data.substr(program.size(), screen.size())));
    EXPECT_EQ(program.size() + screen.size() + 0xC7 + 2, file.Data.size());
}

TEST_P(Radio86ProgramFileLayout, CarriesTheMonitorsValues) {
    // The cursor on the picture's next-to-last row, column 8, at 76D0 + 26 * 78 + 8 = 7EC4.
    const struct {
        std::int32_t address;
        int value;
        const char* meaning;
    } values[] = {
        {0x7600, 0xC4, "cursor address, low"},
        {0x7601, 0x7E, "cursor address, high"},
        {0x7602, 0x08, "cursor column"},
        {0x7603, 0x1A, "cursor row"},
        {0x7604, 0x00, "no escape sequence under way"},
        {0x7609, 0xFF, "no key held"},
        {0x761C, 0xCF, "the stack top G restores, low"},
        {0x761D, 0x76, "the stack top G restores, high"},
        {0x7626, 0xC3, "the JMP of G"},
        {0x762E, 0xFF, "the tape-polarity flag of the standard signal"},
        {0x762F, 0x2A, "the tape reading's bit delay"},
        {0x7630, 0x1D, "the tape writing's bit delay"},
        {0x7631, 0xFF, "the top of memory, low"},
        {0x7632, 0x75, "the top of memory, high"},
        {0x7633, 0x00, "the command line, empty"},
    };
    for (const auto& v : values) {
        EXPECT_EQ(v.value, ByteLandingAt(file, v.address)) << std::hex << v.address << ": " << v.meaning;
    }
}

TEST_P(Radio86ProgramFileLayout, InvertedSignalChangesOnlyThePolarityFlag) {
    Radio86ProgramFile inverted = BuildRadio86ProgramFile(screen, GetParam(), TapeSignal::Inverted);
    ASSERT_EQ(file.Address, inverted.Address);
    EXPECT_EQ(0x00, ByteLandingAt(inverted, 0x762E));
    inverted.Data[static_cast<std::size_t>(0x762E - inverted.Address)] = static_cast<char>(0xFF);
    EXPECT_TRUE(SameBytes(file.Data, inverted.Data));
}

TEST_P(Radio86ProgramFileLayout, TapeImageFramesTheFileWithItsChecksum) {
    const Bytes image = BuildRadio86ProgramTapeImage(screen, GetParam(), TapeSignal::Standard);
    const std::uint16_t sum = Radio86Checksum(file.Data);
    const Bytes expected = ByteString({file.Address >> 8, file.Address & 0xFF, 0x76, 0xC8}) + file.Data +
                           ByteString({0x00, 0x00, 0xE6, sum >> 8, sum & 0xFF});
    EXPECT_TRUE(SameBytes(expected, image));
}

// What the converter writes for a file that shows itself on each machine.
TEST_P(Radio86ProgramFileLayout, IsWhatTheConverterWritesForTheRadio86) {
    const bool compressed = GetParam() == Radio86Display::Compressed;
    for (const TapeSignal signal : {TapeSignal::Standard, TapeSignal::Inverted}) {
        const DisplayPrograms programs = DisplayProgramsFor(signal);
        EXPECT_TRUE(SameBytes(BuildRadio86ProgramTapeImage(screen, GetParam(), signal),
                              BuildShowingTapeImage(Machine(MachineId::Radio86), screen, compressed, programs)));
        EXPECT_TRUE(SameBytes(BuildTapeImage(test_support::Mikrosha().screenAddress, screen,
                                             ChosenDisplayProgram(programs, compressed), true, 0, 0),
                              BuildShowingTapeImage(Machine(MachineId::Mikrosha), screen, compressed, programs)));
    }
}

// Inspection finds the program, the screen behind it and the polarity flag.
TEST_P(Radio86ProgramFileLayout, IsInspectedAsAnAutostartFile) {
    const TapeLayout layout =
        GetParam() == Radio86Display::Compressed ? TapeLayout::AutostartCompressed : TapeLayout::AutostartPlain;
    for (const TapeSignal signal : {TapeSignal::Standard, TapeSignal::Inverted}) {
        const Bytes image = BuildRadio86ProgramTapeImage(screen, GetParam(), signal);
        const TapeInspection inspection = InspectTapeImage(image, MachineId::Radio86);
        EXPECT_EQ(layout, inspection.layout) << inspection.reason;
        EXPECT_TRUE(SameBytes(screen, image.substr(inspection.screenOffset, screen.size())));
        EXPECT_EQ(78, inspection.columns);
        EXPECT_EQ(30, inspection.rows);
        EXPECT_EQ(TapePolarityFlag(signal), inspection.polarityFlag);
        EXPECT_TRUE(inspection.warnings.empty());
    }
}

// A file spoilt at one address, its checksum mended, is never called a working autostart file: a changed program
// is no display program at all, as on the Mikrosha; a changed value of the monitor's working area or of the
// loader's return address is warned of. Each spoils the load or the start in the emulator.
TEST_P(Radio86ProgramFileLayout, SpoiltAutostartFilesAreNotCalledConsistent) {
    const auto spoilt = [&](std::int32_t address, int value) {
        Bytes data = file.Data;
        data[static_cast<std::size_t>(address - file.Address)] = static_cast<char>(value);
        return InspectTapeImage(BuildRadio86TapeImage(file.Address, data), MachineId::Radio86);
    };
    const std::string start = Hex(file.Address, 4);
    const std::int32_t lastOfProgram = file.Address + static_cast<std::int32_t>(program.size()) - 1;
    const TapeInspection programChanged = spoilt(lastOfProgram, ByteLandingAt(file, lastOfProgram) ^ 1);
    EXPECT_EQ(TapeLayout::None, programChanged.layout);
    EXPECT_EQ("Not a Radio-86RK tape image: unknown display program: " + start + "..6CDB differs from the " +
                  (GetParam() == Radio86Display::Plain ? "plain" : "compressed") + " one at " + Hex(lastOfProgram, 4),
              NoLayoutMessage(programChanged));
    const std::string wrongArea = " the monitor needs there: the load or the return to the monitor goes wrong";
    const std::string noStart = ", not the program's start " + start + ": the file does not show itself";
    const struct {
        std::int32_t address;
        int value;
        std::string warning;
    } cases[] = {
        {0x762F, 0x2B, "the monitor's working area holds 2B at 762F, not the 2A" + wrongArea},
        {0x7609, 0x00, "the monitor's working area holds 00 at 7609, not the FF" + wrongArea},
        {0x76C7, file.Address + 1,
         "the loader's return address at 76C7..76C8 is " + Hex(file.Address + 1, 4) + noStart},
        {0x76C8, 0x00, "the loader's return address at 76C7..76C8 is 00" + start.substr(2) + noStart},
    };
    for (const auto& c : cases) {
        const TapeInspection inspection = spoilt(c.address, c.value);
        EXPECT_NE(TapeLayout::None, inspection.layout) << inspection.reason;
        EXPECT_EQ(std::vector<std::string>{c.warning}, inspection.warnings);
        EXPECT_NE(std::string::npos, InspectionReport(inspection).find("\nconsistent: no\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, Radio86ProgramFileLayout,
                         ::testing::Values(Radio86Display::Plain, Radio86Display::Compressed),
                         [](const auto& info) { return DisplayName(info.param); });

TEST(Radio86DisplayProgram, PlainCopiesThePictureHidesTheCursorAndWaitsForAKey) {
    const Bytes expected = ByteString({
        0x21, 0xDC, 0x6C,  // 6CBC LXI H,6CDC  the picture's copy
        0x11, 0xD0, 0x76,  // 6CBF LXI D,76D0  the screen
        0x7E,              // 6CC2 MOV A,M
        0x12,              // 6CC3 STAX D
        0x23,              // 6CC4 INX H
        0x13,              // 6CC5 INX D
        0x7C,              // 6CC6 MOV A,H
        0xFE, 0x76,        // 6CC7 CPI 76      until the source reaches 7600
        0xC2, 0xC2, 0x6C,  // 6CC9 JNZ 6CC2
        0x21, 0x01, 0xC0,  // 6CCC LXI H,C001  the display controller's command port
        0x36, 0x80,        // 6CCF MVI M,80    load cursor
        0x2B,              // 6CD1 DCX H       its parameter port
        0x36, 0x00,        // 6CD2 MVI M,00    column 0
        0x36, 0x3F,        // 6CD4 MVI M,3F    row 63, below the last row
        0xCD, 0x03, 0xF8,  // 6CD6 CALL F803   wait for a key
        0xC3, 0x6C, 0xF8,  // 6CD9 JMP F86C    the monitor's warm start
    });
    EXPECT_TRUE(SameBytes(expected, Radio86DisplayProgram(Radio86Display::Plain)));
}

TEST(Radio86DisplayProgram, CompressedShowsAFrameDirectlyBelowTheFileThenTheMonitorsScreen) {
    const Bytes program = Radio86DisplayProgram(Radio86Display::Compressed);
    const Radio86ProgramFile file =
        BuildRadio86ProgramFile(NumberedScreen(), Radio86Display::Compressed, TapeSignal::Standard);
    const std::int32_t frame = file.Address - 38 * 78;
    const auto contains = [&program](const Bytes& part) { return program.find(part) != Bytes::npos; };
    // The copy also goes to the frame, and the 624 codes after the picture in it are cleared.
    EXPECT_TRUE(contains(ByteString({0x01, frame & 0xFF, frame >> 8})));
    EXPECT_TRUE(contains(ByteString({0x11, 0x70, 0x02})));
    // Reset parameters: 78 codes, 38 rows, 8 lines a row, lines counted from the row's first (no offset).
    EXPECT_TRUE(contains(ByteString({0x36, 0x00, 0x2B, 0x36, 0x4D, 0x36, 0x25, 0x36, 0x77, 0x36, 0x13})));
    // DMA channel 2 reads the frame, 2964 bytes.
    EXPECT_TRUE(contains(ByteString({0x2E, 0x04, 0x36, frame & 0xFF, 0x36, frame >> 8, 0x2C, 0x36, 0x93, 0x36, 0x4B})));
    // After the key, the monitor's own display again, then its warm start.
    EXPECT_TRUE(SameBytes(ByteString({0xCD, 0x03, 0xF8, 0xCD, 0x2D, 0xF8, 0xC3, 0x6C, 0xF8}),
                          program.substr(program.size() - 9)));
}

}  // namespace
}  // namespace mikropic
