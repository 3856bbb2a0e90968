/*
 * Drives RunConversionJob with a picture or with ready cells, and checks the file it writes, the
 * calls it makes on its host and the errors it throws. RecordingHost turns the calls into text, so
 * that a test can compare a whole run with one list. The fixture's picture and size are passed by
 * reference and the standard screen changes them in place, so a second Run in one test starts from
 * what the first left. Smaller tests check address reading, blank trimming and the choice of
 * display program apart from the job.
 */
#include "conversion/conversion_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cell_encoder.h"
#include "core/error.h"
#include "core/memory_picture.h"
#include "support/bytes_matchers.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

using test_support::ByteString;
using test_support::ReadFile;
using test_support::SameBytes;
using test_support::TemporaryFolder;

// Keeps the host calls in order, as text, and the address field as the window would.
class RecordingHost final : public ConversionHost {
  public:
    void hideOptionsPanel() override { calls.push_back("hideOptionsPanel"); }
    void showPictureSize(int width, int height) override {
        calls.push_back("showPictureSize " + std::to_string(width) + " : " + std::to_string(height));
    }
    void setAddressText(const std::string& text) override { calls.push_back("setAddressText " + text); }
    void showMessage(const std::string& text) override { calls.push_back("showMessage " + text); }

    // Grows over all runs that share the host; a test that runs twice and wants one run's calls
    // has to clear it in between.
    std::vector<std::string> calls;
};

class ConversionJobTest : public ::testing::Test {
  protected:
    // Runs the job on the picture and returns the failure text, or "" when it succeeded.
    std::string Run(const SaveOptions& options) {
        // Only Error is turned into text. Any other exception passes through and fails the test,
        // so it cannot be taken for an expected refusal.
        try {
            RunConversionJob(picture, size, options, path, programs, host);
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }
    std::string Written() const { return ReadFile(path); }

    TemporaryFolder folder;
    // Set from folder, which therefore has to be declared first. A test may point it elsewhere
    // before calling Run, and Written reads from the same place.
    std::string path = folder.file("картинка.rkm");
    MemoryPicture picture{128, 50, kBlack};
    WorkingSize size{128, 50};
    DisplayPrograms programs = BuildDisplayPrograms();
    RecordingHost host;
};

SaveOptions WithAddress(const std::string& text) {
    SaveOptions options;
    options.AddressText = text;
    return options;
}

SaveOptions StandardScreen(bool autostart = false, bool compressLines = false) {
    SaveOptions options;
    // An address unlike 76D0, so that a test can see the standard screen override it.
    options.AddressText = "1234";
    options.StandardScreen = true;
    options.Autostart = autostart;
    options.CompressLines = compressLines;
    return options;
}

TEST_F(ConversionJobTest, FreeSizeWithABlankAddressLoadsAtZero) {
    ASSERT_EQ("", Run(WithAddress(" \t ")));
    // A blank field is filled in with the address used, and the closing message comes after that.
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "setAddressText 0000",
                                        "showMessage Файл сохранен (" + path + ")"}),
              host.calls);
    const std::string file = Written();
    // 128 x 50 pixels make 64 x 25 = 1600 cells, with 4 bytes of header before them and 4 after.
    ASSERT_EQ(1608u, file.size());
    // The second address is that of the last cell, not the one after it: 1600 - 1 = 063F.
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00, 0x06, 0x3F}), file.substr(0, 4)));
    EXPECT_EQ(std::string(1600, '\0'), file.substr(4, 1600));
    // 0x40 and 0x19 are the grid size, 64 columns and 25 rows.
    EXPECT_TRUE(SameBytes(ByteString({0x40, 0x19, 0x00, 0x00}), file.substr(1604)));
}

TEST_F(ConversionJobTest, FreeSizeKeepsTheTypedFieldAndReadsItTrimmed) {
    ASSERT_EQ("", Run(WithAddress("  1a2b ")));
    // There is no setAddressText here: a field that holds an address is left as typed, blanks and
    // small letters included.
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "showMessage Файл сохранен (" + path + ")"}), host.calls);
    EXPECT_TRUE(SameBytes(ByteString({0x1A, 0x2B}), Written().substr(0, 2)));
}

TEST_F(ConversionJobTest, AddressesWrapAndNineDigitsFail) {
    ASSERT_EQ("", Run(WithAddress("10000")));
    // The file keeps the low sixteen bits of 10000, which are 0000, so the range is again 0000 to
    // 063F.
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00, 0x06, 0x3F}), Written().substr(0, 4)));
    // Nine hexadecimal digits exceed 32 bits and are refused rather than wrapped. The $ in the
    // message is put before the typed digits.
    EXPECT_EQ("'$100000000' is not a valid integer value", Run(WithAddress("100000000")));
}

TEST_F(ConversionJobTest, ABadAddressStopsBeforeAnyFileAndKeepsTheField) {
    EXPECT_EQ("'$12G4' is not a valid integer value", Run(WithAddress("12G4")));
    // The panel is hidden before the address is read, so this one call is left even when the
    // address is refused.
    EXPECT_EQ(std::vector<std::string>{"hideOptionsPanel"}, host.calls);
    EXPECT_EQ(0u, folder.entryCount());
}

// The address alone, read as the job reads it, for a front end that checks it before reading any picture.
TEST(LoadAddressOf, ReadsTheFieldAsTheJobDoes) {
    const struct {
        const char* field;
        bool standardScreen;
        std::int32_t address;
    } cases[] = {
        {" 1a2b ", false, 0x1A2B}, {"", false, 0}, {" \t", false, 0}, {"12G4", true, 0x76D0}, {"10000", false, 0x10000},
    };
    // On the standard screen the result is 76D0 whatever the field holds, so 12G4 is accepted
    // there and refused below without it. 10000 comes back whole; the wrap to sixteen bits shows
    // up in the file, not here.
    for (const auto& c : cases) {
        SaveOptions options;
        options.AddressText = c.field;
        options.StandardScreen = c.standardScreen;
        EXPECT_EQ(c.address, LoadAddressOf(options)) << c.field;
    }
    SaveOptions bad;
    bad.AddressText = "12G4";
    EXPECT_THROW(LoadAddressOf(bad), Error);
}

TEST_F(ConversionJobTest, StandardScreenFitsShowsTheSizeAndForces76D0) {
    picture = MemoryPicture(300, 7, kBlack);
    // The height is the picture's 7 rounded up to an even 8, since a cell covers two pixel rows.
    size = {300, 8};
    ASSERT_EQ("", Run(StandardScreen()));
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "showPictureSize 128 : 50", "setAddressText 76D0",
                                        "showMessage Файл сохранен (" + path + ")"}),
              host.calls);
    // The caller's size and picture are both changed to the fitted 128 x 50, and they have to stay
    // in step because later saves use the pair.
    EXPECT_EQ(128, size.width);
    EXPECT_EQ(50, size.height);
    EXPECT_EQ(128, picture.width());
    EXPECT_EQ(50, picture.height());
    const std::string file = Written();
    // The file holds the full 78 x 30 screen, not just the 64 x 25 cells of the picture: 4 + 2340
    // + 2 = 2346 bytes.
    ASSERT_EQ(2346u, file.size());
    EXPECT_TRUE(SameBytes(ByteString({0x76, 0xD0, 0x7F, 0xF3}), file.substr(0, 4)));
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00}), file.substr(2344)));
}

TEST_F(ConversionJobTest, StandardScreenWithABlankFieldRewritesItTwice) {
    SaveOptions options = StandardScreen();
    options.AddressText = "";
    ASSERT_EQ("", Run(options));
    // The blank field is first filled with 0000, as in a free-size save, and then replaced by the
    // standard screen's address.
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "showPictureSize 128 : 50", "setAddressText 0000",
                                        "setAddressText 76D0", "showMessage Файл сохранен (" + path + ")"}),
              host.calls);
}

TEST_F(ConversionJobTest, AutostartCarriesTheChosenDisplayProgram) {
    struct Case {
        bool compressLines;
        const Bytes* program;
    };
    for (const Case& c : {Case{true, &programs.CompressedDisplayProgram}, Case{false, &programs.PlainDisplayProgram}}) {
        ASSERT_EQ("", Run(StandardScreen(true, c.compressLines)));
        const std::string file = Written();
        // The parts are 4 bytes of header, 208 of program, 2340 of screen, 10 spaces and 2 closing
        // bytes, 2564 in all.
        ASSERT_EQ(2564u, file.size());
        // The program lies directly before the screen, at 76D0 - D0 = 7600, and the ten spaces
        // move the end from 7FF3 to 7FFD.
        EXPECT_TRUE(SameBytes(ByteString({0x76, 0x00, 0x7F, 0xFD}), file.substr(0, 4)));
        EXPECT_TRUE(SameBytes(*c.program, file.substr(4, 208)));
        EXPECT_EQ(std::string(2340, '\0'), file.substr(212, 2340));
        EXPECT_EQ(std::string(10, ' '), file.substr(2552, 10));
    }
}

TEST_F(ConversionJobTest, AutostartWithoutTheStandardScreenIsAFreeSizeFile) {
    SaveOptions options = WithAddress("4000");
    // Both options are set to show that neither counts without StandardScreen: the length and the
    // range 4000 to 463F are those of a plain free-size file.
    options.Autostart = options.CompressLines = true;
    ASSERT_EQ("", Run(options));
    const std::string file = Written();
    ASSERT_EQ(1608u, file.size());
    EXPECT_TRUE(SameBytes(ByteString({0x40, 0x00, 0x46, 0x3F}), file.substr(0, 4)));
}

TEST_F(ConversionJobTest, AFreeSizeSaveAfterAStandardOneKeepsTheFittedPicture) {
    // 100 x 40 pixels are 50 x 20 cells, smaller than the fitted 64 x 25, which leaves a border on
    // the right and below.
    picture = MemoryPicture(100, 40, kBlack);
    size = {100, 40};
    SaveOptions standard = StandardScreen();
    standard.Border = BorderChoice::White;
    ASSERT_EQ("", Run(standard));
    ASSERT_EQ("", Run(WithAddress("0")));
    const std::string file = Written();
    ASSERT_EQ(1608u, file.size());
    // The grid is 64 x 25 although the picture began as 50 x 20: the first save painted the border
    // into the picture itself, and the second saves that picture.
    EXPECT_TRUE(SameBytes(ByteString({0x40, 0x19, 0x00, 0x00}), file.substr(1604)));
    EXPECT_EQ(0x00, test_support::ByteAt(file, 4 + 49));       // cell (49, 0): picture
    EXPECT_EQ(0x17, test_support::ByteAt(file, 4 + 50));       // cell (50, 0): white border painted by the fit
    EXPECT_EQ(0x17, test_support::ByteAt(file, 4 + 64 * 20));  // cell (0, 20)
}

TEST_F(ConversionJobTest, AFailedWriteComesAfterTheFitAndTheFieldButBeforeAnyMessage) {
    picture = MemoryPicture(64, 64, kBlack);
    size = {64, 64};
    // The folder gone does not exist, so the failure comes when the file is opened, after the fit
    // and the field have already changed. Neither is undone.
    path = folder.file("gone/screen.rkm");
    EXPECT_EQ("Invalid filename", Run(StandardScreen()));
    EXPECT_EQ((std::vector<std::string>{"hideOptionsPanel", "showPictureSize 128 : 50", "setAddressText 76D0"}),
              host.calls);
    EXPECT_EQ(128, picture.width());
    EXPECT_EQ(0u, folder.entryCount());
}

// The step without the file: the same bytes the job writes, the same host calls up to the report, no file.
TEST_F(ConversionJobTest, ConvertingGivesTheBytesTheJobWritesAndWritesNothing) {
    for (const SaveOptions& options : {WithAddress("1a2b"), StandardScreen(true, true)}) {
        MemoryPicture built(101, 37, kBlack);
        built.setPixel(3, 5, kWhite);
        // Copied before ConvertPicture changes built, so that both routes start from the same
        // pixels. It also replaces the picture that the previous round fitted.
        picture = built;
        size = WorkingSizeFor(101, 37);
        WorkingSize builtSize = size;
        RecordingHost builtHost;
        // Compared with a count taken just before, not with zero, because the first round leaves
        // its file in the folder.
        const std::size_t entries = folder.entryCount();
        const Bytes image = ConvertPicture(built, builtSize, options, programs, builtHost);
        EXPECT_EQ(entries, folder.entryCount());
        // Drops the calls of the previous round, which would otherwise stand before this round's.
        host.calls.clear();
        ASSERT_EQ("", Run(options));
        EXPECT_TRUE(SameBytes(Written(), image)) << options.AddressText;
        EXPECT_EQ(size.width, builtSize.width);
        EXPECT_EQ(size.height, builtSize.height);
        host.calls.pop_back();  // the closing report, which only the job gives
        EXPECT_EQ(host.calls, builtHost.calls);
    }
}

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEndsOnly) {
    // A blank is any character up to 0x20, control characters included; the one between 1a and 2b
    // stays because trimming stops at the first other character from either end.
    EXPECT_EQ("1a 2b", TrimBlanks("\t\r\n 1a 2b \x01"));
    EXPECT_EQ("", TrimBlanks(" \x1F\x20 "));
    // The bytes of a Cyrillic letter in UTF-8 are 80 or more, negative where char is signed, so
    // they must not be taken for characters below 0x20.
    EXPECT_EQ("Ж", TrimBlanks(" Ж "));
}

// Cells coded beforehand (by a font's glyphs) are framed and saved as the job frames and saves the block codes
// of a picture: for the block codes of a picture, the very same file in every layout.
TEST(ConversionJobOnCells, WritesWhatThePictureJobWritesForTheSameCodes) {
    MemoryPicture picture(128, 50, kWhite);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 128; ++x) {
            // An uneven pattern, dark for two remainders out of five, gives varied cell codes, so
            // a cell put in the wrong place would show.
            if ((x * 7 + y * y) % 5 < 2) {
                picture.setPixel(x, y, kBlack);
            }
        }
    }
    // Coded without any border or framing; the job has to add those itself when it is handed
    // cells.
    const Screen cells{64, 25, EncodeScreenBlock(picture, 128, 50, ScreenFraming{})};
    SaveOptions whiteBorder = StandardScreen(true);
    whiteBorder.Border = BorderChoice::White;
    const DisplayPrograms programs = BuildDisplayPrograms();
    TemporaryFolder folder;
    for (const SaveOptions& options :
         {WithAddress("4000"), StandardScreen(), whiteBorder, StandardScreen(true, true)}) {
        // The job fits the picture it is given, so each layout needs a fresh copy, while cells is
        // reused as it is.
        MemoryPicture copy = picture;
        WorkingSize size{128, 50};
        RecordingHost pictureHost;
        RunConversionJob(copy, size, options, folder.file("picture.rkm"), programs, pictureHost);
        RecordingHost cellsHost;
        RunConversionJob(cells, options, folder.file("cells.rkm"), programs, cellsHost);
        EXPECT_TRUE(SameBytes(ReadFile(folder.file("picture.rkm")), ReadFile(folder.file("cells.rkm"))));
        // Only the first and last calls are fixed for ready cells; what is shown between them is
        // not compared.
        EXPECT_EQ(cellsHost.calls.front(), "hideOptionsPanel");
        EXPECT_EQ(cellsHost.calls.back(), "showMessage Файл сохранен (" + folder.file("cells.rkm") + ")");
    }
}

TEST(SelectDisplayProgram, ChoosesByTheThreeOptions) {
    const DisplayPrograms programs = BuildDisplayPrograms();
    struct Case {
        bool standardScreen, autostart, compressLines;
        const Bytes* expected;
    };
    // Stands for no program. The table keeps pointers, so this and programs have to outlive it.
    const Bytes none;
    const Case cases[] = {
        {true, true, true, &programs.CompressedDisplayProgram},
        {true, true, false, &programs.PlainDisplayProgram},
        {true, false, true, &none},
        {true, false, false, &none},
        {false, true, true, &none},
        {false, true, false, &none},
        {false, false, true, &none},
        {false, false, false, &none},
    };
    // All eight combinations are covered. A program is given for the two with both standardScreen
    // and autostart, and compressLines then picks which.
    for (const Case& c : cases) {
        SaveOptions options;
        options.StandardScreen = c.standardScreen;
        options.Autostart = c.autostart;
        options.CompressLines = c.compressLines;
        EXPECT_EQ(*c.expected, SelectDisplayProgram(options, programs))
            << c.standardScreen << c.autostart << c.compressLines;
    }
}

TEST(SelectDisplayProgram, GivesNothingBeforeTheImagesAreBuilt) {
    SaveOptions options;
    // These options ask for a program, so the empty result comes from the default DisplayPrograms
    // and not from the choice.
    options.StandardScreen = options.Autostart = true;
    EXPECT_EQ("", SelectDisplayProgram(options, DisplayPrograms{}));
}

}  // namespace
}  // namespace mikropic
