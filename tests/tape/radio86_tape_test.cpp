/*
 * Checks the Radio-86RK tape image from both ends: the bytes that are written, and what inspection
 * and the preview make of good, damaged and loosely closed files. Parameterized suites take a row
 * of a case table, run the inspection or checksum on it and compare the result with the expected
 * text or number. Ramp supplies predictable data, and two images built from it, a full screen and
 * a 100-byte file, are spoilt, cut or extended to make many of the cases. The expected images are
 * spelled out byte by byte as start address, end address, data, 00 00 E6 and checksum, so a change
 * to the writer shows up apart from the reader.
 */
#include "tape/radio86_tape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/error.h"
#include "support/bytes_matchers.h"
#include "tape/screen_preview.h"
#include "tape/tape_audio.h"
#include "tape/tape_image.h"
#include "tape/tape_inspect.h"
#include "tape/tape_report.h"

namespace mikropic {
namespace {

using test_support::ByteString;
using test_support::SameBytes;

// The mask makes the ramp wrap modulo 256, so it can be longer than 256 bytes: Ramp(0, 2340, 1)
// runs 00 to FF nine times and ends at 23, since 2339 = 9 × 256 + 35.
Bytes Ramp(int first, int count, int step) {
    Bytes data;
    for (int i = 0; i < count; ++i) {
        data += static_cast<char>((first + i * step) & 0xFF);
    }
    return data;
}

// Each sum is what the Radio-86RK monitor printed after loading these bytes from tape in the emulator.
struct ChecksumCase {
    const char* name;
    Bytes data;
    // The sum follows one rule: a byte before the last adds 257 times itself modulo 10000 hex, the
    // last adds to the low byte only. For 11..20 the first fifteen sum to 360, 360 × 257 gives
    // 6968, and the last byte 20 makes it 6988.
    std::uint16_t printed;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter.
// Without it the failure output would be a dump of the struct's raw bytes.
void PrintTo(const ChecksumCase& c, std::ostream* out) {
    *out << c.name;
}

class MonitorChecksum : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(MonitorChecksum, IsWhatTheMonitorPrinted) {
    const ChecksumCase& c = GetParam();
    // The values are compared as integers, which GoogleTest prints in decimal; the streamed text
    // adds the expected sum in hex, the form the table uses.
    EXPECT_EQ(c.printed, Radio86Checksum(c.data)) << std::hex << "expected " << c.printed;
}

// The lambda at the end turns the name field into the test's name. GoogleTest takes only letters,
// digits and underscores there and requires names to be unique within the suite, so a new row
// needs a fresh one.
INSTANTIATE_TEST_SUITE_P(
    Measured, MonitorChecksum,
    ::testing::Values(ChecksumCase{"Bytes11To20", Ramp(0x11, 16, 1), 0x6988},
                      // The last byte's carry out of the low byte is lost; only one byte leaves the high byte 0.
                      ChecksumCase{"OneByteFF", ByteString({0xFF}), 0x00FF},
                      ChecksumCase{"TwoBytesFF", ByteString({0xFF, 0xFF}), 0xFFFE},
                      ChecksumCase{"FiveZeros", Bytes(5, '\0'), 0x0000},
                      ChecksumCase{"Bytes00ToFF", Ramp(0, 256, 1), 0xFF80},
                      ChecksumCase{"ThousandMixedBytes", Ramp(11, 1000, 37), 0xD754},
                      ChecksumCase{"SmallProgram",
                                   ByteString({0x21, 0x80, 0x7A, 0x36, 0x17, 0x23, 0x36, 0x2A, 0xC3, 0x08, 0x00}),
                                   0xB8B6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Radio86TapeImage, AddressesDataTrailerAndChecksumHighByteFirst) {
    const Bytes data = Ramp(0x11, 16, 1);
    // The end address is that of the last byte, not one past it: 16 bytes from 0000 end at 000F.
    // The checksum 6988 follows the sync byte E6 high byte first.
    const Bytes expected = ByteString({0x00, 0x00, 0x00, 0x0F}) + data + ByteString({0x00, 0x00, 0xE6, 0x69, 0x88});
    EXPECT_TRUE(SameBytes(expected, BuildRadio86TapeImage(0, data)));
}

TEST(Radio86TapeImage, AddressesAreModulo10000AndTheEndWraps) {
    const Bytes data = ByteString({0xFF, 0xFF});
    const Bytes trailer = ByteString({0x00, 0x00, 0xE6, 0xFF, 0xFE});
    // 176D0 loses its leading digit and becomes 76D0; two bytes then end at 76D1.
    EXPECT_TRUE(SameBytes(ByteString({0x76, 0xD0, 0x76, 0xD1}) + data + trailer, BuildRadio86TapeImage(0x176D0, data)));
    // Two bytes from FFFF end at 0000, so an end address below the start is a valid header. The
    // checksum is the same as above because the address takes no part in it.
    EXPECT_TRUE(SameBytes(ByteString({0xFF, 0xFF, 0x00, 0x00}) + data + trailer, BuildRadio86TapeImage(0xFFFF, data)));
}

// The machine's tape format is what BuildMachineTapeImage writes: the Radio-86RK's .rk, the Mikrosha's .rkm
// byte for byte as before.
TEST(MachineTapeImage, IsTheMachinesFormat) {
    const Bytes screen = Ramp(0, 2340, 7);
    // The 64 by 25 grid does not even match the 2340 cells. Equality with an image built without
    // any grid shows that the grid and the flag leave no trace in the Radio-86RK file.
    EXPECT_TRUE(SameBytes(BuildRadio86TapeImage(0x76D0, screen),
                          BuildMachineTapeImage(Machine(MachineId::Radio86), 0x76D0, screen, {}, true, 64, 25)));
    EXPECT_TRUE(SameBytes(BuildRadio86TapeImage(0x4000, Ramp(1, 6, 1)),
                          BuildMachineTapeImage(Machine(MachineId::Radio86), 0x4000, Ramp(1, 6, 1), {}, false, 3, 2)));
    // The Mikrosha's result is compared with BuildTapeImage under the same arguments, grid
    // included, so anything the machine switch changed on the way would show here.
    EXPECT_TRUE(SameBytes(BuildTapeImage(0x4000, Ramp(1, 6, 1), {}, false, 3, 2),
                          BuildMachineTapeImage(Machine(MachineId::Mikrosha), 0x4000, Ramp(1, 6, 1), {}, false, 3, 2)));
    // EXPECT_THROW would check only the type of the exception; catching it by hand lets the
    // message be compared too. ADD_FAILURE covers the case where nothing is thrown.
    try {
        BuildMachineTapeImage(Machine(MachineId::Radio86), 0x4000, {}, {}, false, 0, 0);
        ADD_FAILURE() << "an empty .rk file was built";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "A Radio-86RK tape image holds at least one cell");
    }
}

// A file with one byte changed at an offset from its end (0: no change).
Bytes Spoilt(Bytes file, std::size_t fromEnd, char value) {
    // With 0 the index would be file.size(), one past the last byte, so the write has to be
    // skipped.
    if (fromEnd > 0) {
        // Counted from the end of a Radio-86RK image, 1 and 2 are the low and high checksum bytes,
        // 3 is the E6, 4 and 5 are the zeros and 6 is the last data byte.
        file[file.size() - fromEnd] = value;
    }
    return file;
}

struct Radio86InspectionCase {
    const char* name;
    Bytes file;
    // TapeLayout::None marks a file that must be refused; the test then also demands that the
    // preview throws.
    TapeLayout layout;
    // The whole report is compared, line ends included, so a new or reordered report line means
    // editing the rows of this table.
    std::string report;
};

void PrintTo(const Radio86InspectionCase& c, std::ostream* out) {
    *out << c.name;
}

class Radio86Inspection : public ::testing::TestWithParam<Radio86InspectionCase> {};

TEST_P(Radio86Inspection, ReportsTheLayoutOrTheRefusal) {
    const Radio86InspectionCase& c = GetParam();
    const TapeInspection inspection = InspectTapeImage(c.file, MachineId::Radio86);
    EXPECT_EQ(inspection.layout, c.layout);
    EXPECT_EQ(InspectionReport(inspection), c.report);
    if (c.layout == TapeLayout::None) {
        // Inspection reports a refusal as a result, while the preview has no picture to return and
        // must throw for the same file.
        EXPECT_THROW(RenderScreenPreview(c.file, 1, nullptr, {}, Machine(MachineId::Radio86)), Error);
    }
}

// The image is 4 + 2340 + 5 = 2349 bytes long, and its end address is 76D0 + 2339 = 7FF3. It must
// be defined ahead of the tables that cut and spoil it.
const Bytes kScreenFile = BuildRadio86TapeImage(0x76D0, Ramp(0, 2340, 1));
// 0..99: each byte but the last adds 257 times itself, 4851 × 257 = 05F3 modulo 10000, and the last, 63, only
// to the low byte: 0556.
const Bytes kFreeFile = BuildRadio86TapeImage(0x4000, Ramp(0, 100, 1));

// The least length in the refusals is 4 address bytes, the data, and 4 closing bytes, because one
// 00 before the E6 is enough: 4 + 2340 + 4 = 2348, one less than the writer produces. Spoilt with
// size() - 3 reaches index 3, the low byte of the end address; 66 there asks for 103 data bytes,
// hence 111. The 1A added to NoZeroBeforeTheSync brings that file back to 108 bytes, so it passes
// the length check and is refused for its trailer.
INSTANTIATE_TEST_SUITE_P(
    Files, Radio86Inspection,
    ::testing::Values(
        Radio86InspectionCase{"StandardScreen", kScreenFile, TapeLayout::StandardScreen,
                              "machine: Radio-86RK\nlayout: standard screen\nstart address: 76D0\n"
                              "end address: 7FF3\ndata bytes: 2340\ngrid: 78 x 30 cells\n"
                              "checksum: 50F6 (matches the data)\nconsistent: yes\n"},
        Radio86InspectionCase{"FreeSize", kFreeFile, TapeLayout::FreeSize,
                              "machine: Radio-86RK\nlayout: free size\nstart address: 4000\nend address: 4063\n"
                              "data bytes: 100\ngrid: 78 x 2 cells (the format keeps no grid size: 100 cell codes, "
                              "drawn 78 to a row)\nchecksum: 0556 (matches the data)\nconsistent: yes\n"},
        Radio86InspectionCase{"PastFFFF", BuildRadio86TapeImage(0xFFF0, Ramp(0, 32, 1)), TapeLayout::FreeSize,
                              "machine: Radio-86RK\nlayout: free size\nstart address: FFF0\nend address: 000F\n"
                              "data bytes: 32\ngrid: 78 x 1 cells (the format keeps no grid size: 32 cell codes, "
                              "drawn 78 to a row)\nchecksum: D2F0 (matches the data)\nwarning: the 32 cells from "
                              "FFF0 run past FFFF, the end of the Radio-86RK's memory: the header's range wraps round "
                              "to 0000\nconsistent: no\n"},
        Radio86InspectionCase{"ChecksumLowByte", Spoilt(kScreenFile, 1, 0x4F), TapeLayout::None,
                              "Not a Radio-86RK tape image: the checksum is 504F, but the data sum to 50F6\n"},
        Radio86InspectionCase{"ChecksumHighByte", Spoilt(kFreeFile, 2, 0x00), TapeLayout::None,
                              "Not a Radio-86RK tape image: the checksum is 0056, but the data sum to 0556\n"},
        Radio86InspectionCase{"DataChanged", Spoilt(kFreeFile, 6, 0x00), TapeLayout::None,
                              "Not a Radio-86RK tape image: the checksum is 0556, but the data sum to 05F3\n"},
        Radio86InspectionCase{"NoSyncBeforeTheChecksum", Spoilt(kFreeFile, 3, 0x00), TapeLayout::None,
                              "Not a Radio-86RK tape image: the bytes after the data are 00 00 00, not 00 00 E6\n"},
        // One byte further the monitor takes the first 00 as data and the second as the lead-in to the sync byte.
        Radio86InspectionCase{"EndAddressOnePastTheData", Spoilt(kFreeFile, kFreeFile.size() - 3, 0x64),
                              TapeLayout::None,
                              "Not a Radio-86RK tape image: the checksum is 0556, but the data sum to 6956\n"},
        Radio86InspectionCase{"EndAddressPastTheData", Spoilt(kFreeFile, kFreeFile.size() - 3, 0x66), TapeLayout::None,
                              "Not a Radio-86RK tape image: length 109 does not fit the range 4000..4066, which "
                              "needs at least 111 bytes\n"},
        Radio86InspectionCase{"CutShort", kScreenFile.substr(0, 2000), TapeLayout::None,
                              "Not a Radio-86RK tape image: length 2000 does not fit the range 76D0..7FF3, which "
                              "needs at least 2348 bytes\n"},
        Radio86InspectionCase{"CutInsideTheChecksum", kFreeFile.substr(0, kFreeFile.size() - 1), TapeLayout::None,
                              "Not a Radio-86RK tape image: the file ends before the checksum after the E6 at offset "
                              "106\n"},
        Radio86InspectionCase{"NoZeroBeforeTheSync", kFreeFile.substr(0, 104) + kFreeFile.substr(106) + "\x1A",
                              TapeLayout::None,
                              "Not a Radio-86RK tape image: the bytes after the data are E6 05 56, not 00 00 E6\n"},
        // The Mikrosha's 00 00 closing is taken as the lead-in; no sync byte follows it.
        Radio86InspectionCase{"MikroshaFile", BuildTapeImage(0x76D0, Ramp(0, 2340, 1), {}, true, 0, 0),
                              TapeLayout::None,
                              "Not a Radio-86RK tape image: length 2346 does not fit the range 76D0..7FF3, which "
                              "needs at least 2348 bytes\n"},
        Radio86InspectionCase{"TooShort", ByteString({0x40, 0x00, 0x40}), TapeLayout::None,
                              "Not a Radio-86RK tape image: too short: 3 bytes, a tape image has at least 9\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files as real tapes carry them, which the monitor loads all the same: one 00 instead of two in front of the
// sync byte, more, bytes after the checksum. Each is read as the monitor reads it, with a note of what differs.
struct LooseTrailerCase {
    const char* name;
    Bytes file;
    // The notes are compared as a whole vector, so their order counts: the one about the zeros
    // comes before the one about trailing bytes.
    std::vector<std::string> notes;
};

void PrintTo(const LooseTrailerCase& c, std::ostream* out) {
    *out << c.name;
}

class Radio86LooseTrailer : public ::testing::TestWithParam<LooseTrailerCase> {};

TEST_P(Radio86LooseTrailer, IsReadAsTheMonitorReadsIt) {
    const LooseTrailerCase& c = GetParam();
    const TapeInspection inspection = InspectKnownTapeImage(c.file, MachineId::Radio86);
    EXPECT_EQ(TapeLayout::FreeSize, inspection.layout);
    // The data length comes from the address range, so extra zeros before the E6 are not counted
    // as data, and the checksum stays 0556.
    EXPECT_EQ(100U, inspection.dataLength);
    EXPECT_EQ(0x0556, inspection.checksum);
    EXPECT_EQ(c.notes, inspection.notes);
    // A loose trailer gives notes, not warnings, and the report still says it is consistent; a
    // file that runs past FFFF, by contrast, gets a warning and "consistent: no".
    EXPECT_TRUE(inspection.warnings.empty());
    std::string report = InspectionReport(inspection);
    for (const std::string& note : c.notes) {
        // The line breaks on both sides make the search match a complete line, so a note that is
        // only the beginning of a longer one does not pass.
        EXPECT_NE(std::string::npos, report.find("\nnote: " + note + "\n")) << report;
    }
    EXPECT_NE(std::string::npos, report.find("\nconsistent: yes\n")) << report;
    // Whatever the trailer looks like, the picture must equal that of the regular file, pixel
    // colour by pixel colour.
    EXPECT_EQ(RenderScreenPreview(kFreeFile, 1, nullptr, {}, Machine(MachineId::Radio86)).colours(),
              RenderScreenPreview(c.file, 1, nullptr, {}, Machine(MachineId::Radio86)).colours());
}

// Cutting the five closing bytes leaves the 4 address bytes and the 100 data bytes, to which the
// cases attach trailers of their own. Objects at namespace scope are initialized in order of
// definition within a source file, so this must stay below kFreeFile.
const Bytes kFreeData = kFreeFile.substr(0, kFreeFile.size() - 5);
const Bytes kFreeChecksum = kFreeFile.substr(kFreeFile.size() - 2);

// The tail AA B5 00 E6 55 contains a second 00 E6, which shows that the checksum is taken after
// the first E6 behind the data and not after the last one in the file.
INSTANTIATE_TEST_SUITE_P(
    RealTapes, Radio86LooseTrailer,
    ::testing::Values(
        LooseTrailerCase{"OneZero",
                         kFreeData + ByteString({0x00, 0xE6}) + kFreeChecksum,
                         {"1 zero byte before the E6 in front of the checksum, not 2; the monitor finds the E6 all the "
                          "same"}},
        LooseTrailerCase{
            "ThreeZeros",
            kFreeData + ByteString({0x00, 0x00, 0x00, 0xE6}) + kFreeChecksum,
            {"3 zero bytes before the E6 in front of the checksum, not 2; the monitor finds the E6 all the "
             "same"}},
        LooseTrailerCase{"BytesAfterTheChecksum",
                         kFreeFile + ByteString({0xAA, 0xB5, 0x00, 0xE6, 0x55}),
                         {"5 bytes after the checksum, which the monitor does not read"}},
        LooseTrailerCase{"OneByteAfterTheChecksum",
                         kFreeFile + ByteString({0xFF}),
                         {"1 byte after the checksum, which the monitor does not read"}},
        LooseTrailerCase{"Both",
                         kFreeData + ByteString({0x00, 0xE6}) + kFreeChecksum + Bytes(57, '\x1A'),
                         {"1 zero byte before the E6 in front of the checksum, not 2; the monitor finds the E6 all the "
                          "same",
                          "57 bytes after the checksum, which the monitor does not read"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A free-size .rk file keeps no grid: its preview draws the cells in rows of the screen's width, the last row
// ending with the data; the grid the converter wrote is drawn when it is given.
TEST(Radio86Preview, DrawsAFreeSizeFileInScreenRowsOrItsWrittenGrid) {
    // 80 cells are 78 + 2, so the second row holds just two full blocks.
    const Bytes file = BuildRadio86TapeImage(0x4000, Bytes(80, '\x17'));
    const MemoryPicture rows = RenderScreenPreview(file, 1, nullptr, {}, Machine(MachineId::Radio86));
    EXPECT_EQ(rows.width(), 78 * 6);
    EXPECT_EQ(rows.height(), 2 * 10);
    EXPECT_EQ(rows.pixel(0, 11), kPreviewLitColour);
    EXPECT_EQ(rows.pixel(6, 11), kPreviewLitColour);
    EXPECT_EQ(rows.pixel(12, 11), kPreviewDarkColour);
    // The given grid replaces the 78-column rows: 8 × 10 holds the same 80 cells, drawn as 48 by
    // 100 dots.
    const MemoryPicture grid = RenderScreenPreview(file, 1, nullptr, CellGrid{8, 10}, Machine(MachineId::Radio86));
    EXPECT_EQ(grid.width(), 8 * 6);
    EXPECT_EQ(grid.height(), 10 * 10);
}

}  // namespace
}  // namespace mikropic
