/*
 * Drives the converter as a user does, handing RunCli a list of arguments and checking the exit
 * code, both output streams and the bytes of the file written. Bitmaps with known pixels are
 * written into a temporary folder, converted, and compared either with literal bytes or with what
 * RunConversionJob writes from the same pixels in memory. Failures have to give one exact line of
 * error text and nothing on standard output. The last test starts the built program through a
 * shell, since there the exit code is the whole result.
 */
#include "cli/cli.h"
#include "cli/cli_runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bmp/bmp_writer.h"
#include "cli/command_line.h"
#include "conversion/conversion_job.h"
#include "core/memory_picture.h"
#include "support/bytes_matchers.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

using testing::ByteString;
using testing::Outcome;
using testing::ReadFile;
using testing::RunCli;
using testing::SameBytes;
using testing::TemporaryFolder;

// Colours are 0xRRGGBB, row by row from the top left, so the list must hold width * height of
// them. The finished bitmap passes through a string because WriteFile takes its content as one.
void WriteBitmap(const std::string& path, int width, int height, const std::vector<std::uint32_t>& colours) {
    const std::vector<std::uint8_t> file = test::WriteRgb24Bmp(width, height, colours);
    testing::WriteFile(path, std::string(file.begin(), file.end()));
}

// A picture with some of everything: pure black, near-black, white and colour, at odd size.
std::vector<std::uint32_t> MixedColours(int width, int height) {
    std::vector<std::uint32_t> colours;
    for (int k = 0; k < width * height; ++k) {
        // The index moves by 7, that is by 2 modulo 5, per pixel and by one more per row, so
        // columns do not line up. At width 131 the first row starts 0, 2, 4, 1, 3 and the second
        // row starts at (131 * 7 + 1) % 5 = 3.
        const std::uint32_t palette[] = {0x000000, 0x000001, 0xFFFFFF, 0x000000, 0x336699};
        colours.push_back(palette[(k * 7 + k / width) % 5]);
    }
    return colours;
}

// GoogleTest builds a new fixture for each test, so no test sees another's files. The folder must
// stay declared before the picture, whose initialiser calls it.
class CommandLineConvert : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    std::string picture = folder.file("картинка.bmp");
};

TEST_F(CommandLineConvert, WritesBesideThePictureAndReportsThePath) {
    WriteBitmap(picture, 3, 2, std::vector<std::uint32_t>(6, 0x000000));
    const Outcome outcome = RunCli({"convert", picture, "--address", "4000"});
    const std::string tape = folder.file("картинка.rkm");
    EXPECT_EQ(kExitSuccess, outcome.exitCode);
    EXPECT_EQ("Файл сохранен (" + tape + ")\n", outcome.out);
    EXPECT_EQ("", outcome.err);
    // The start address 4000 and the last address 4001 come first, high byte first, then the two
    // cells, then 2 columns by 1 row. Cells are 2 x 2 pixels, so a width of 3 leaves the second
    // cell's right half outside the picture: it is lit, giving 0x06 beside the black 0x00.
    EXPECT_TRUE(SameBytes(ByteString({0x40, 0x00, 0x40, 0x01, 0x00, 0x06, 0x02, 0x01, 0x00, 0x00}), ReadFile(tape)));
}

TEST_F(CommandLineConvert, WritesTheSameBytesAsTheJobOnTheSamePixels) {
    const int width = 131;
    const int height = 53;
    const std::vector<std::uint32_t> colours = MixedColours(width, height);
    WriteBitmap(picture, width, height, colours);
    struct Case {
        std::vector<std::string> options;
        SaveOptions saveOptions;
    };
    // The expected options are set by hand, not parsed, so a mistake in the parser cannot hide on
    // both sides of the comparison.
    SaveOptions standardWhite;
    standardWhite.StandardScreen = standardWhite.PictureProgram = true;
    standardWhite.Border = BorderChoice::White;
    SaveOptions autostart = standardWhite;
    autostart.Autostart = autostart.CompressLines = true;
    SaveOptions free;
    free.AddressText = " 1a2b ";
    const Case cases[] = {
        {{"--address", " 1a2b "}, free},
        {{"--standard-screen", "--border", "white"}, standardWhite},
        {{"--standard-screen", "--border=white", "--autostart", "--compress-lines"}, autostart},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"convert", picture, "--output", folder.file("cli.rkm")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // An ASSERT, because after a failed run cli.rkm could still be the file of the case
        // before, and the comparison below would judge the wrong bytes.
        ASSERT_EQ(kExitSuccess, RunCli(arguments).exitCode);

        MemoryPicture memory(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                memory.setPixel(x, y, colours[static_cast<std::size_t>(y * width + x)]);
            }
        }
        WorkingSize size = WorkingSizeFor(width, height);
        // The job reports to a host; this one ignores the calls, so the job runs without a window
        // and its file is the one thing to compare.
        class Quiet final : public ConversionHost {
            void HideOptionsPanel() override {}
            void ShowPictureSize(int, int) override {}
            void SetAddressText(const std::string&) override {}
            void ShowMessage(const std::string&) override {}
        } host;
        RunConversionJob(memory, size, c.saveOptions, folder.file("job.rkm"), BuildDisplayPrograms(), host);
        EXPECT_TRUE(SameBytes(ReadFile(folder.file("job.rkm")), ReadFile(folder.file("cli.rkm")))) << c.options[0];
    }
}

// One line: the program, the file the failure is about, and the window's own text with its full stop rule.
TEST_F(CommandLineConvert, FailuresNameTheirFileBeforeTheWindowsText) {
    WriteBitmap(picture, 4, 4, std::vector<std::uint32_t>(16, 0xFFFFFF));
    testing::WriteFile(folder.file("photo.tif"), "not really");
    const std::string missing = folder.file("missing.bmp");
    const std::string gone = folder.file("gone/x.rkm");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // The folder "gone" does not exist and the next output path is a folder itself; these two ways
    // an output can fail have different texts. The address is quoted as typed with a $ put before
    // it.
    const Case cases[] = {
        // The address is about no file, and is refused before the picture is looked for.
        {{"convert", picture, "--address", "12G4"}, "mikropic-cli: '$12G4' is not a valid integer value.\n"},
        {{"convert", missing, "--address", "12G4"}, "mikropic-cli: '$12G4' is not a valid integer value.\n"},
        {{"convert", picture, "--output", gone}, "mikropic-cli: " + gone + ": Invalid filename.\n"},
        {{"convert", picture, "--output", folder.path().string()},
         "mikropic-cli: " + folder.path().string() + ": File access denied.\n"},
        {{"convert", folder.file("photo.tif")},
         "mikropic-cli: " + folder.file("photo.tif") + ": Unknown picture file extension (.tif)\n"},
        {{"convert", missing}, "mikropic-cli: " + missing + ": Cannot open file " + missing + ".\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunCli(c.arguments);
        EXPECT_EQ(kExitFailure, outcome.exitCode) << c.err;
        EXPECT_EQ(c.err, outcome.err);
        EXPECT_EQ("", outcome.out);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("картинка.rkm")));
}

// Without --output the picture's extension, whatever its length, gives way to "rkm".
TEST_F(CommandLineConvert, DefaultOutputReplacesTheWholeExtension) {
    const struct {
        const char* picture;
        const char* tapeImage;
    } cases[] = {
        {"photo.jpeg", "photo.rkm"},
        {"photo", "photo.rkm"},
        {"photo.bmp", "photo.rkm"},
        {"my.photos.b", "my.photos.rkm"},
    };
    for (const auto& c : cases) {
        WriteBitmap(folder.file(c.picture), 2, 2, std::vector<std::uint32_t>(4, 0));
        const Outcome outcome = RunCli({"convert", folder.file(c.picture)});
        EXPECT_EQ("Файл сохранен (" + folder.file(c.tapeImage) + ")\n", outcome.out) << c.picture;
        EXPECT_TRUE(std::filesystem::exists(folder.file(c.tapeImage))) << c.picture;
        // Three cases share photo.rkm, so a file left behind would let the next existence check
        // pass without a new one.
        std::filesystem::remove(folder.file(c.tapeImage));
    }
}

TEST(CommandLineUsage, HelpVersionAndUsageErrors) {
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(kExitSuccess, help.exitCode);
    EXPECT_EQ(UsageText(), help.out);
    const Outcome version = RunCli({"--version"});
    EXPECT_EQ(kExitSuccess, version.exitCode);
    EXPECT_EQ(VersionText(), version.out);
    EXPECT_EQ("", version.err);
    // Usage errors end with kExitUsage, not kExitFailure, and add a second line that points to the
    // help.
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"convert"}, "mikropic-cli: convert needs a picture file\nTry 'mikropic-cli --help'.\n"},
        {{"convert", "p.bmp", "--frobnicate"},
         "mikropic-cli: unknown option '--frobnicate'\nTry 'mikropic-cli --help'.\n"},
        {{"frobnicate"}, "mikropic-cli: unknown command 'frobnicate'\nTry 'mikropic-cli --help'.\n"},
    };
    for (const auto& c : cases) {
        const Outcome wrong = RunCli(c.arguments);
        EXPECT_EQ(kExitUsage, wrong.exitCode);
        EXPECT_EQ(c.err, wrong.err);
        EXPECT_EQ("", wrong.out);
    }
}

// The exit codes as a shell sees them from the installed program.
TEST(CommandLineProgram, ExitCodesReachTheShell) {
    TemporaryFolder folder;
    WriteBitmap(folder.file("p.bmp"), 2, 2, std::vector<std::uint32_t>(4, 0));
    const std::string program = MIKROPIC_CLI_PATH;
    const auto exitCode = [&](const std::string& arguments) {
        // std::system gives a wait status, not the exit code, so it is unpacked here; a program
        // ended by a signal becomes -1, which matches no expected value. Output is discarded
        // because the code alone is tested.
        const int status = std::system((program + " " + arguments + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(0, exitCode("--help"));
    EXPECT_EQ(0, exitCode("--version"));
    EXPECT_EQ(0, exitCode("convert '" + folder.file("p.bmp") + "'"));
    // A bad address exits with 1, not 2: the parser keeps the text as typed and it is refused
    // later, as a failed conversion.
    EXPECT_EQ(1, exitCode("convert '" + folder.file("p.bmp") + "' --address G"));
    EXPECT_EQ(2, exitCode("convert"));
    EXPECT_EQ(2, exitCode("frobnicate"));
    EXPECT_EQ(2, exitCode("convert '" + folder.file("p.bmp") + "' --autostart"));
}

}  // namespace
}  // namespace mikropic
