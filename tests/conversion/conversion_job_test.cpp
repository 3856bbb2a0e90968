#include "conversion/conversion_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cell_encoder.h"
#include "core/error.h"
#include "core/memory_picture.h"
#include "support/bytes_matchers.h"
#include "support/machines.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

using test_support::ByteString;
using test_support::ReadFile;
using test_support::SameBytes;
using test_support::TemporaryFolder;

// Keeps the host calls in order, as text, and takes the fitted picture as the window does.
class RecordingHost final : public ConversionHost {
  public:
    explicit RecordingHost(MemoryPicture& picture) : m_picture(picture) {}

    void hideOptionsPanel() override { calls.push_back("hideOptionsPanel"); }
    void takeFittedPicture(const MemoryPicture& fitted) override {
        calls.push_back("takeFittedPicture " + std::to_string(fitted.width()) + " : " +
                        std::to_string(fitted.height()));
        m_picture = fitted;
    }
    void showPictureSize(int width, int height) override {
        calls.push_back("showPictureSize " + std::to_string(width) + " : " + std::to_string(height));
    }
    void setAddressText(const std::string& text) override { calls.push_back("setAddressText " + text); }
    void showMessage(const std::string& text) override { calls.push_back("showMessage " + text); }

    std::vector<std::string> calls;

  private:
    MemoryPicture& m_picture;
};

ConversionRequest RequestFor(const SaveOptions& options) {
    ConversionRequest request;
    request.settings.options = options;
    return request;
}

class ConversionJobTest : public ::testing::Test {
  protected:
    // Runs the job on the picture and returns the failure text, or "" when it succeeded.
    std::string Run(const SaveOptions& options) {
        try {
            RunConversionJob(picture, RequestFor(options), path, host);
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }
    std::string Written() const { return ReadFile(path); }

    TemporaryFolder folder;
    std::string path = folder.file("картинка.rkm");
    MemoryPicture picture{128, 50, kBlack};
    DisplayPrograms programs = DisplayProgramsFor(TapeSignal::Standard);
    RecordingHost host{picture};
};

SaveOptions WithAddress(const std::string& text) {
    SaveOptions options;
    options.addressText = text;
    return options;
}

SaveOptions StandardScreen(bool autostart = false, bool compressLines = false) {
    SaveOptions options;
    options.addressText = "1234";
    options.standardScreen = true;
    options.autostart = autostart;
    options.compressLines = compressLines;
    return options;
}

TEST_F(ConversionJobTest, FreeSizeWithABlankAddressLoadsAtZero) {
    ASSERT_EQ("", Run(WithAddress(" \t ")));
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "setAddressText 0000",
                                        "showMessage Файл сохранен (" + path + ")"}),
              host.calls);
    const std::string file = Written();
    ASSERT_EQ(1608u, file.size());
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00, 0x06, 0x3F}), file.substr(0, 4)));
    EXPECT_EQ(std::string(1600, '\0'), file.substr(4, 1600));
    EXPECT_TRUE(SameBytes(ByteString({0x40, 0x19, 0x00, 0x00}), file.substr(1604)));
}

TEST_F(ConversionJobTest, FreeSizeKeepsTheTypedFieldAndReadsItTrimmed) {
    ASSERT_EQ("", Run(WithAddress("  1a2b ")));
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "showMessage Файл сохранен (" + path + ")"}), host.calls);
    EXPECT_TRUE(SameBytes(ByteString({0x1A, 0x2B}), Written().substr(0, 2)));
}

TEST_F(ConversionJobTest, AddressesWrapAndNineDigitsFail) {
    ASSERT_EQ("", Run(WithAddress("10000")));
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00, 0x06, 0x3F}), Written().substr(0, 4)));
    EXPECT_EQ("'$100000000' is not a valid integer value", Run(WithAddress("100000000")));
}

TEST_F(ConversionJobTest, ABadAddressStopsBeforeAnyFileAndKeepsTheField) {
    EXPECT_EQ("'$12G4' is not a valid integer value", Run(WithAddress("12G4")));
    EXPECT_EQ(std::vector<std::string>{"hideOptionsPanel"}, host.calls);
    EXPECT_EQ(0u, folder.entryCount());
}

TEST_F(ConversionJobTest, StandardScreenFitsShowsTheSizeAndForces76D0) {
    picture = MemoryPicture(300, 7, kBlack);
    ASSERT_EQ("", Run(StandardScreen()));
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "takeFittedPicture 128 : 50", "showPictureSize 128 : 50",
                                        "setAddressText 76D0", "showMessage Файл сохранен (" + path + ")"}),
              host.calls);
    EXPECT_EQ(128, picture.width());
    EXPECT_EQ(50, picture.height());
    const std::string file = Written();
    ASSERT_EQ(2346u, file.size());
    EXPECT_TRUE(SameBytes(ByteString({0x76, 0xD0, 0x7F, 0xF3}), file.substr(0, 4)));
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00}), file.substr(2344)));
}

TEST_F(ConversionJobTest, StandardScreenWithABlankFieldRewritesItTwice) {
    SaveOptions options = StandardScreen();
    options.addressText = "";
    ASSERT_EQ("", Run(options));
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "takeFittedPicture 128 : 50", "showPictureSize 128 : 50",
                                        "setAddressText 0000", "setAddressText 76D0",
                                        "showMessage Файл сохранен (" + path + ")"}),
              host.calls);
}

TEST_F(ConversionJobTest, AutostartCarriesTheChosenDisplayProgram) {
    struct Case {
        bool compressLines;
        const Bytes* program;
    };
    for (const Case& c : {Case{true, &programs.compressedDisplayProgram}, Case{false, &programs.plainDisplayProgram}}) {
        ASSERT_EQ("", Run(StandardScreen(true, c.compressLines)));
        const std::string file = Written();
        ASSERT_EQ(2564u, file.size());
        EXPECT_TRUE(SameBytes(ByteString({0x76, 0x00, 0x7F, 0xFD}), file.substr(0, 4)));
        EXPECT_TRUE(SameBytes(*c.program, file.substr(4, 208)));
        EXPECT_EQ(std::string(2340, '\0'), file.substr(212, 2340));
        EXPECT_EQ(std::string(10, ' '), file.substr(2552, 10));
    }
}

TEST_F(ConversionJobTest, AutostartWithoutTheStandardScreenIsAFreeSizeFile) {
    SaveOptions options = WithAddress("4000");
    options.autostart = options.compressLines = true;
    ASSERT_EQ("", Run(options));
    const std::string file = Written();
    ASSERT_EQ(1608u, file.size());
    EXPECT_TRUE(SameBytes(ByteString({0x40, 0x00, 0x46, 0x3F}), file.substr(0, 4)));
}

TEST_F(ConversionJobTest, AFreeSizeSaveAfterAStandardOneKeepsTheFittedPicture) {
    picture = MemoryPicture(100, 40, kBlack);
    SaveOptions standard = StandardScreen();
    standard.border = BorderChoice::White;
    ASSERT_EQ("", Run(standard));
    ASSERT_EQ("", Run(WithAddress("0")));
    const std::string file = Written();
    ASSERT_EQ(1608u, file.size());
    EXPECT_TRUE(SameBytes(ByteString({0x40, 0x19, 0x00, 0x00}), file.substr(1604)));
    EXPECT_EQ(0x00, test_support::ByteAt(file, 4 + 49));       // cell (49, 0): picture
    EXPECT_EQ(0x17, test_support::ByteAt(file, 4 + 50));       // cell (50, 0): white border painted by the fit
    EXPECT_EQ(0x17, test_support::ByteAt(file, 4 + 64 * 20));  // cell (0, 20)
}

TEST_F(ConversionJobTest, AFailedWriteComesAfterTheFitAndTheFieldButBeforeAnyMessage) {
    picture = MemoryPicture(64, 64, kBlack);
    path = folder.file("gone/screen.rkm");
    EXPECT_EQ("Invalid filename", Run(StandardScreen()));
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "takeFittedPicture 128 : 50", "showPictureSize 128 : 50",
                                        "setAddressText 76D0"}),
              host.calls);
    EXPECT_EQ(128, picture.width());
    EXPECT_EQ(0u, folder.entryCount());
}

// The conversion without the job: the same bytes the job writes, the field rewritten as the job rewrites it, no
// file, and the picture as it was.
TEST_F(ConversionJobTest, ConvertingGivesTheBytesTheJobWritesAndChangesNothing) {
    for (const SaveOptions& options : {WithAddress(""), StandardScreen(true, true)}) {
        MemoryPicture built(101, 37, kBlack);
        built.setPixel(3, 5, kWhite);
        picture = built;
        const std::size_t entries = folder.entryCount();
        const ConversionResult result = Convert(built, RequestFor(options));
        EXPECT_EQ(entries, folder.entryCount());
        EXPECT_EQ(101, built.width());
        EXPECT_EQ(37, built.height());
        EXPECT_EQ(MemoryPicture(picture).colours(), built.colours());
        host.calls.clear();
        ASSERT_EQ("", Run(options));
        EXPECT_TRUE(SameBytes(Written(), result.tapeImage)) << options.addressText;
        std::vector<std::string> rewrites;
        for (const std::string& call : host.calls) {
            if (call.starts_with("setAddressText ")) {
                rewrites.push_back(call.substr(std::string_view("setAddressText ").size()));
            }
        }
        EXPECT_EQ(rewrites, result.address.fieldRewrites);
    }
}

// The result's cells are the picture area's codes, and the file holds them framed as its layout places them.
TEST(ConversionResult, CellsAreThePictureAreasCodesAsTheFileHoldsThem) {
    MemoryPicture picture(128, 50, kWhite);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 128; ++x) {
            if ((x * 7 + y * y) % 5 < 2) {
                picture.setPixel(x, y, kBlack);
            }
        }
    }
    const Bytes codes = EncodeScreenBlock(picture, 128, 50, ScreenFraming{});
    struct Case {
        SaveOptions options;
        std::size_t firstCell;  // where the first picture cell lies in the file
        std::size_t rowLength;  // from one picture row to the next
    };
    SaveOptions whiteBorder = StandardScreen();
    whiteBorder.border = BorderChoice::White;
    const MachineDescription& mikrosha = test_support::Mikrosha();
    const auto screenRow = static_cast<std::size_t>(mikrosha.screenColumns);
    const auto aboveAndLeft = static_cast<std::size_t>(mikrosha.rowsAbovePicture) * screenRow +
                              static_cast<std::size_t>(mikrosha.columnsLeftOfPicture);
    const std::size_t programLength = DisplayProgramsFor(TapeSignal::Standard).plainDisplayProgram.size();
    const Case cases[] = {
        {WithAddress("4000"), 4, 64},
        {StandardScreen(), 4 + aboveAndLeft, screenRow},
        {whiteBorder, 4 + aboveAndLeft, screenRow},
        {StandardScreen(true), 4 + programLength + aboveAndLeft, screenRow},
    };
    for (const Case& c : cases) {
        const ConversionResult result = Convert(picture, RequestFor(c.options));
        ASSERT_EQ(64, result.cells.columns);
        ASSERT_EQ(25, result.cells.rows);
        EXPECT_TRUE(SameBytes(codes, result.cells.codes));
        for (std::size_t row = 0; row < 25; ++row) {
            EXPECT_TRUE(
                SameBytes(codes.substr(row * 64, 64), result.tapeImage.substr(c.firstCell + row * c.rowLength, 64)))
                << "row " << row << " first cell " << c.firstCell;
        }
    }
}

// The display program comes with the standard screen and autostart alone, compressed or plain as asked.
TEST_F(ConversionJobTest, TheThreeOptionsChooseTheDisplayProgram) {
    struct Case {
        bool standardScreen, autostart, compressLines;
        const Bytes* expected;
    };
    const Case cases[] = {
        {true, true, true, &programs.compressedDisplayProgram},
        {true, true, false, &programs.plainDisplayProgram},
        {true, false, true, nullptr},
        {true, false, false, nullptr},
        {false, true, true, nullptr},
        {false, true, false, nullptr},
        {false, false, true, nullptr},
        {false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SaveOptions options = WithAddress("4000");
        options.standardScreen = c.standardScreen;
        options.autostart = c.autostart;
        options.compressLines = c.compressLines;
        const Bytes image = Convert(picture, RequestFor(options)).tapeImage;
        const std::string context =
            std::to_string(c.standardScreen) + std::to_string(c.autostart) + std::to_string(c.compressLines);
        if (c.expected) {
            EXPECT_TRUE(SameBytes(*c.expected, image.substr(4, c.expected->size()))) << context;
        } else {
            // The screen itself follows the header: the picture's black cells, or the border's.
            EXPECT_EQ(0x00, test_support::ByteAt(image, 4)) << context;
            EXPECT_EQ(image.size(), c.standardScreen ? 2346u : 1608u) << context;
        }
    }
}

}  // namespace
}  // namespace mikropic
