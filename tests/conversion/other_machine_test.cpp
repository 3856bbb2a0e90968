#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/conversion_job.h"
#include "core/cell_encoder.h"
#include "core/memory_picture.h"
#include "screen/machine.h"
#include "support/bytes_matchers.h"
#include "tape/screen_preview.h"
#include "tape/tape_image.h"
#include "tape/tape_inspect.h"
#include "tape/tape_report.h"

namespace mikropic {
namespace {

using test_support::SameBytes;

// A machine of no table, with another screen address, screen size, picture window and border than any of the
// family's: whatever the conversion, the tape formats, the inspection or the preview take from anywhere but the
// description shows up here. Its id names no machine, so looking it up would throw.
MachineDescription MadeUpMachine(TapeFormat format) {
    return MachineDescription{
        .id = static_cast<MachineId>(77),
        .optionName = "madeup",
        .name = "Made-up",
        .windowName = "Выдуманная",
        .windowNameGenitive = "Выдуманной",
        .windowNamePrepositional = "Выдуманной",
        .windowNameAccusative = "Выдуманную",
        .screenAddress = 0xC000,
        .screenColumns = 40,
        .screenRows = 20,
        .rowsAbovePicture = 2,
        .columnsLeftOfPicture = 5,
        .pictureColumns = 32,
        .pictureRows = 16,
        .fontPages = 1,
        .fontPageShown = 0,
        .screenAttribute = std::nullopt,
        .tapeFormat = format,
        .extension = "mu",
        .readExtensions = {"mu"},
        .tapeHalfBitsPerSecond = 2000,
        .displayPrograms = DisplayProgramSet::None,
        .startText = "loads",
    };
}

// The host is told what Ok tells the window.
class RecordingHost final : public ConversionHost {
  public:
    void hideOptionsPanel() override {}
    void showPictureSize(int width, int height) override {
        calls.push_back("showPictureSize " + std::to_string(width) + " : " + std::to_string(height));
    }
    void setAddressText(const std::string& text) override { calls.push_back("setAddressText " + text); }
    void showMessage(const std::string&) override {}

    std::vector<std::string> calls;
};

constexpr std::uint8_t kAllLitCode = PseudographicCode(true, true, true, true);
constexpr std::uint8_t kNoneLitCode = PseudographicCode(false, false, false, false);

// The screen as rows of '#' (all four quarters lit), '.' (none) and '?' (some), for a failure a person can read.
std::vector<std::string> screenRows(const Screen& screen) {
    std::vector<std::string> rows;
    for (int row = 0; row < screen.rows; ++row) {
        std::string line;
        for (int column = 0; column < screen.columns; ++column) {
            const auto code =
                static_cast<std::uint8_t>(screen.codes.at(static_cast<std::size_t>(row * screen.columns + column)));
            line += code == kAllLitCode ? '#' : code == kNoneLitCode ? '.' : '?';
        }
        rows.push_back(line);
    }
    return rows;
}

class OtherMachineTest : public ::testing::TestWithParam<TapeFormat> {
  protected:
    const MachineDescription machine = MadeUpMachine(GetParam());
    RecordingHost host;
};

// A black picture on the white border lands in the machine's own window: rows 2..17, columns 5..36 of 40 × 20
// codes at C000; the file holds that screen alone, reads back as it, and inspects and draws as that screen.
TEST_P(OtherMachineTest, PutsTheStandardScreenWhereTheMachineKeepsIt) {
    MemoryPicture picture(70, 40, kBlack);  // wider and taller than the window: cut at the right and bottom
    WorkingSize size{70, 40};
    SaveOptions options;
    options.AddressText = "1234";  // the standard screen's own address replaces it
    options.StandardScreen = true;
    options.Border = BorderChoice::White;
    options.Autostart = true;  // the machine has no display program: the file is the screen alone all the same
    const Screen screen = ScreenOfPicture(machine, picture, size, options, host);

    EXPECT_EQ(host.calls, (std::vector<std::string>{"showPictureSize 64 : 32", "setAddressText C000"}));
    EXPECT_TRUE(screen.standard);
    EXPECT_EQ(screen.address, 0xC000);
    ASSERT_EQ(screen.grid(), (CellGrid{40, 20}));
    ASSERT_EQ(screen.codes.size(), 800u);
    const std::string border(40, '#');
    const std::string pictureRow = std::string(5, '#') + std::string(32, '.') + std::string(3, '#');
    std::vector<std::string> expected(2, border);
    expected.insert(expected.end(), 16, pictureRow);
    expected.insert(expected.end(), 2, border);
    EXPECT_EQ(screenRows(screen), expected);

    const Bytes image = TapeImageOfScreen(machine, screen, options, DisplayPrograms{});
    EXPECT_EQ(image.substr(0, 4), std::string("\xC0\x00\xC3\x1F", 4));
    EXPECT_EQ(ReadScreenTapeImage(image, machine), screen);
    const TapeInspection inspection = InspectTapeImage(image, machine);
    EXPECT_EQ(inspection.layout, TapeLayout::StandardScreen);
    EXPECT_TRUE(inspection.warnings.empty()) << InspectionReport(inspection);
    const std::string report = InspectionReport(inspection);
    EXPECT_EQ(report.substr(0, report.find("grid: 40 x 20 cells\n")),
              "machine: Made-up\nlayout: standard screen\nstart address: C000\nend address: C31F\n"
              "data bytes: 800\n");
    EXPECT_NE(report.find("consistent: yes\n"), std::string::npos) << report;

    const MemoryPicture preview = RenderScreenPreview(image, 1, nullptr, {}, machine);
    EXPECT_EQ(preview.width(), 40 * kCellDots);
    EXPECT_EQ(preview.height(), 20 * kNormalScreenMode.linesPerRow);
    EXPECT_EQ(preview.colours(), RenderScreen(screen, kNormalScreenMode, 1).colours());
}

// A free-size picture keeps its own grid at the address asked, whatever the machine's screen.
TEST_P(OtherMachineTest, KeepsAFreeSizeGridAtTheAddressAsked) {
    MemoryPicture picture(10, 6, kWhite);
    picture.setPixel(0, 0, kBlack);
    WorkingSize size{10, 6};
    SaveOptions options;
    options.AddressText = "4000";
    const Screen screen = ScreenOfPicture(machine, picture, size, options, host);
    EXPECT_EQ(host.calls, std::vector<std::string>{});
    EXPECT_FALSE(screen.standard);
    EXPECT_EQ(screen.address, 0x4000);
    EXPECT_EQ(screen.grid(), (CellGrid{5, 3}));
    EXPECT_EQ(screenRows(screen), (std::vector<std::string>{"?####", "#####", "#####"}));

    const Bytes image = TapeImageOfScreen(machine, screen, options, DisplayPrograms{});
    const TapeInspection inspection = InspectTapeImage(image, machine);
    EXPECT_EQ(inspection.layout, TapeLayout::FreeSize);
    const Screen read = ReadScreenTapeImage(image, machine);
    EXPECT_EQ(read.address, 0x4000);
    EXPECT_EQ(read.codes, screen.codes);
    EXPECT_TRUE(SameBytes(WriteScreenTapeImage(machine, read), image));
    EXPECT_EQ(RenderScreenPreview(image, 1, nullptr, screen.grid(), machine).colours(),
              RenderScreen(screen, kNormalScreenMode, 1).colours());
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherMachineTest, ::testing::Values(TapeFormat::Mikrosha, TapeFormat::Radio86),
                         [](const ::testing::TestParamInfo<TapeFormat>& info) {
                             return info.param == TapeFormat::Mikrosha ? "MikroshaFormat" : "Radio86Format";
                         });

}  // namespace
}  // namespace mikropic
