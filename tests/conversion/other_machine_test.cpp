#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/converter.h"
#include "core/cell_encoder.h"
#include "core/error.h"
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

// Converts on the machine given; the settings name it by its id, which no lookup would find.
ConversionResult ConvertOn(const MachineDescription& machine, const Picture& picture, SaveOptions options) {
    options.machine = machine.id;
    ConversionRequest request;
    request.settings.options = options;
    return Convert(picture, request, PlanConversion(machine, picture, request));
}

class OtherMachineTest : public ::testing::TestWithParam<TapeFormat> {
  protected:
    const MachineDescription machine = MadeUpMachine(GetParam());
};

// A black picture on the white border lands in the machine's own window: rows 2..17, columns 5..36 of 40 × 20
// codes at C000; the file holds that screen alone, reads back as it, and inspects and draws as that screen.
TEST_P(OtherMachineTest, PutsTheStandardScreenWhereTheMachineKeepsIt) {
    const MemoryPicture picture(70, 40, kBlack);  // wider and taller than the window: cut at the right and bottom
    SaveOptions options;
    options.addressText = "1234";  // the standard screen's own address replaces it
    options.standardScreen = true;
    options.border = BorderChoice::White;
    options.autostart = true;  // the machine has no display program: the file is the screen alone all the same
    const ConversionResult result = ConvertOn(machine, picture, options);
    const Screen& screen = result.screen;

    EXPECT_EQ(result.address.address, 0xC000);
    EXPECT_EQ(result.address.fieldRewrites, std::vector<std::string>{"C000"});
    EXPECT_EQ(result.fittedSize.width, 64);
    EXPECT_EQ(result.fittedSize.height, 32);
    EXPECT_EQ(result.grid, (CellGrid{32, 16}));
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
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].kind, ConversionWarningKind::OutsideStandardScreen);

    const Bytes& image = result.tapeImage;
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

// A machine whose monitor shows its block glyphs only after a field attribute gets it as the standard screen's
// first code, the border's first cell; a free-size file has none.
TEST_P(OtherMachineTest, BeginsTheStandardScreenWithTheAttributeTheMachineNeeds) {
    MachineDescription withAttribute = machine;
    withAttribute.screenAttribute = 0x8C;
    const MemoryPicture picture(64, 32, kBlack);
    SaveOptions options;
    options.standardScreen = true;
    const Screen plain = ConvertOn(machine, picture, options).screen;
    const Screen attributed = ConvertOn(withAttribute, picture, options).screen;
    ASSERT_EQ(attributed.codes.size(), plain.codes.size());
    EXPECT_EQ(static_cast<std::uint8_t>(attributed.codes[0]), 0x8C);
    EXPECT_EQ(attributed.codes.substr(1), plain.codes.substr(1));

    options.standardScreen = false;
    options.addressText = "C000";
    EXPECT_EQ(ConvertOn(withAttribute, picture, options).screen.codes,
              ConvertOn(machine, picture, options).screen.codes);
}

// The user's text lands on the machine's own screen, and never on the attribute the screen begins with.
TEST_P(OtherMachineTest, PutsTheUsersTextBesideTheAttribute) {
    MachineDescription withAttribute = machine;
    withAttribute.screenAttribute = 0x8C;
    const MemoryPicture picture(64, 32, kBlack);
    const auto convert = [&](const std::vector<std::string>& words) {
        ConversionRequest request;
        request.settings = ParseConvertSettings(words);
        request.settings.options.machine = withAttribute.id;
        return Convert(picture, request, PlanConversion(withAttribute, picture, request)).screen;
    };
    // The caption is centred under the picture's 32 columns from column 5, in row 18 below its 16 rows from row 2.
    const Screen captioned = convert({"--standard-screen", "--caption=AB", "--text=1,0,Z"});
    EXPECT_EQ(static_cast<std::uint8_t>(captioned.codes[0]), 0x8C);
    EXPECT_EQ(captioned.codes[1], 'Z');
    EXPECT_EQ(captioned.codes.substr(18 * 40 + 20, 2), "AB");
    try {
        convert({"--standard-screen", "--text=0,0,A"});
        ADD_FAILURE() << "the attribute's cell was overwritten";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "cell 0,0 holds the attribute the Made-up's screen begins with");
    }
}

// A free-size picture keeps its own grid at the address asked, whatever the machine's screen.
TEST_P(OtherMachineTest, KeepsAFreeSizeGridAtTheAddressAsked) {
    MemoryPicture picture(10, 6, kWhite);
    picture.setPixel(0, 0, kBlack);
    SaveOptions options;
    options.addressText = "4000";
    const ConversionResult result = ConvertOn(machine, picture, options);
    const Screen& screen = result.screen;
    EXPECT_FALSE(screen.standard);
    EXPECT_EQ(screen.address, 0x4000);
    EXPECT_EQ(screen.grid(), (CellGrid{5, 3}));
    EXPECT_EQ(screenRows(screen), (std::vector<std::string>{"?####", "#####", "#####"}));

    const Bytes& image = result.tapeImage;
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
