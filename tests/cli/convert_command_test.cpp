/*
 * Runs the command line program through RunCli, mostly on small pictures written into a temporary
 * folder, and checks the exit code, both output streams and the bytes of the files it leaves.
 * Expected tape images come from four sources: byte strings worked out by hand, files in the
 * golden folder, the library's own builders called directly, and a second run of the program whose
 * result must agree. The tests share no files, since each fixture object has its own folder, but
 * within a test a loop often writes the same output path again, so the order of checks and
 * removals there matters. Exit codes follow one scheme throughout: 0 for success, 1 for a failure
 * over a file, 2 for a wrong command line. The last test starts the program from a shell to see
 * those codes from outside.
 */
#include "cli/cli.h"
#include "cli/cli_runner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bmp/bmp_writer.h"
#include "cli/command_line.h"
#include "conversion/conversion_job.h"
#include "conversion/variants.h"
#include "core/memory_picture.h"
#include "glyphs/glyph_matcher.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"
#include "preparation/picture_preparation.h"
#include "screen/screen_fit.h"
#include "settings/chosen_preparation.h"
#include "support/bytes_matchers.h"
#include "support/machines.h"
#include "support/synthetic_font.h"
#include "support/temporary_folder.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_tape.h"
#include "tape/screen_preview.h"
#include "tape/tape_image.h"
#include "tape/tape_inspect.h"

namespace mikropic {
namespace {

using namespace test_support;

// A picture with some of everything: pure black, near-black, white and colour, at odd size.
std::vector<std::uint32_t> MixedColours(int width, int height) {
    // The index steps by 7, which modulo 5 is a step of 2, so a row runs through palette entries
    // 0, 2, 4, 1, 3 and begins again. Adding k / width shifts the pattern by one entry a row, so
    // that neighbouring rows differ: at width 131 the second row starts at k = 131 with (917 + 1)
    // % 5 = 3.
    std::vector<std::uint32_t> colours;
    for (int k = 0; k < width * height; ++k) {
        const std::uint32_t palette[] = {0x000000, 0x000001, 0xFFFFFF, 0x000000, 0x336699};
        colours.push_back(palette[(k * 7 + k / width) % 5]);
    }
    return colours;
}

// GoogleTest builds a new fixture object for each test, so files left by one test can't be seen by
// the next. The folder must stay declared before the picture path, because members are initialised
// in that order and the path is asked from the folder. The Cyrillic name takes a non-ASCII path
// through reading, naming the default output and reporting. The path alone is set here; a test
// that needs the bitmap writes it itself.
class CommandLineConvert : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    std::string picture = folder.file("картинка.bmp");
};

TEST_F(CommandLineConvert, WritesBesideThePictureAndReportsThePath) {
    // An odd width on purpose: three pixels need two cells, and the right half of the second lies
    // outside the picture.
    WriteBitmap(picture, 3, 2, std::vector<std::uint32_t>(6, 0x000000));
    const Outcome outcome = RunCli({"convert", picture, "--address", "4000"});
    const std::string tape = folder.file("картинка.rkm");
    EXPECT_EQ(kExitSuccess, outcome.exitCode);
    EXPECT_EQ("Файл сохранен (" + tape + ")\n", outcome.out);
    EXPECT_EQ("", outcome.err);
    // The first two bytes are the start address and the next two the address of the last cell,
    // inclusive: 4000 and 4001 for two cells. Cell 0 is all black, 00. Cell 1 has its left half
    // black, while the half beyond the picture counts as lit, 02 + 04 = 06. Then come the grid
    // size, 2 columns by 1 row, and two zero bytes.
    EXPECT_TRUE(SameBytes(ByteString({0x40, 0x00, 0x40, 0x01, 0x00, 0x06, 0x02, 0x01, 0x00, 0x00}), ReadFile(tape)));
}

// Converts one set of pixels twice, once from a bitmap through the command line and once by
// handing RunConversionJob the pixels in memory with the matching SaveOptions, and compares the
// two files. A new option that changes the tape image needs its pair here: the words in options
// and the field in saveOptions must mean the same.
TEST_F(CommandLineConvert, WritesTheSameBytesAsTheJobOnTheSamePixels) {
    // Both sides are odd, so the last column and the last row of cells are half outside the
    // picture: 66 by 27 cells for 131 by 53 pixels.
    const int width = 131;
    const int height = 53;
    const std::vector<std::uint32_t> colours = MixedColours(width, height);
    WriteBitmap(picture, width, height, colours);
    struct Case {
        std::vector<std::string> options;
        SaveOptions saveOptions;
    };
    SaveOptions standardWhite;
    standardWhite.standardScreen = true;
    standardWhite.border = BorderChoice::White;
    // Copied from the white-bordered options before the two flags are added, so the third case
    // differs from the second in autostart and compressed lines and in nothing else.
    SaveOptions autostart = standardWhite;
    autostart.autostart = autostart.compressLines = true;
    SaveOptions free;
    // The spaces and the small letters are part of the case: the text goes to both ways unchanged,
    // and both must read it as the same address.
    free.addressText = " 1a2b ";
    const Case cases[] = {
        {{"--address", " 1a2b "}, free},
        {{"--standard-screen", "--border", "white"}, standardWhite},
        {{"--standard-screen", "--border=white", "--autostart", "--compress-lines"}, autostart},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"convert", picture, "--output", folder.file("cli.rkm")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // Stops the test on failure, because cli.rkm is written again in each turn and a file left
        // from the turn before would otherwise be compared.
        ASSERT_EQ(kExitSuccess, RunCli(arguments).exitCode);

        MemoryPicture memory(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Pixels are stored row by row, so (x, y) is at y * width + x; the cast is needed
                // because the index is computed in int.
                memory.setPixel(x, y, colours[static_cast<std::size_t>(y * width + x)]);
            }
        }
        // The job wants a host to report to, and this one ignores what it is told. Messages are
        // dropped too, so what the job did shows in its file alone, and a job that wrote none
        // would be noticed by the byte comparison.
        class Quiet final : public ConversionHost {
            void hideOptionsPanel() override {}
            void takeFittedPicture(const MemoryPicture&) override {}
            void showPictureSize(int, int) override {}
            void setAddressText(const std::string&) override {}
            void showMessage(const std::string&) override {}
        } host;
        // Only the save options are set; the other settings keep their defaults, as they do for
        // the command line, whose arguments here ask for no preparation.
        ConversionRequest request;
        request.settings.options = c.saveOptions;
        RunConversionJob(memory, request, folder.file("job.rkm"), host);
        EXPECT_TRUE(SameBytes(ReadFile(folder.file("job.rkm")), ReadFile(folder.file("cli.rkm")))) << c.options[0];
    }
}

// One line: the program, the file the failure is about, and the window's own text with its full stop rule.
TEST_F(CommandLineConvert, FailuresNameTheirFileBeforeTheWindowsText) {
    WriteBitmap(picture, 4, 4, std::vector<std::uint32_t>(16, 0xFFFFFF));
    // The content matches no picture format, so the extension is what is left to judge by, and
    // .tif is refused by name.
    WriteFile(folder.file("photo.tif"), "not really");
    const std::string missing = folder.file("missing.bmp");
    const std::string gone = folder.file("gone/x.rkm");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // In turn: an output inside a folder that does not exist, an output path that is itself a
    // folder, a picture of an unknown kind, and a picture that isn't there. The last message holds
    // the path twice, because the text itself names the file and the program puts the name in
    // front as well.
    const Case cases[] = {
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
    // This is the name the tape image of the good picture would take by default. The cases that
    // use that picture give another output, so a file here would mean that the default was written
    // in spite of --output.
    EXPECT_FALSE(std::filesystem::exists(folder.file("картинка.rkm")));
}

// A bad address is a bad option value: exit 2, refused before the picture is looked for, nothing written.
TEST_F(CommandLineConvert, RefusesABadAddressAsABadOptionValue) {
    WriteBitmap(picture, 4, 4, std::vector<std::uint32_t>(16, 0xFFFFFF));
    // Five ways to be wrong: no hexadecimal digits at all, a sign, a 0x prefix, nine significant
    // digits where eight are the limit, and one bad letter among good digits. The last shows that
    // the text is not read just up to the first bad character.
    for (const std::string address : {"xyz", "-1", "0x10", "123456789", "12G4"}) {
        // A missing picture by itself ends with exit 1, as ExitCodesReachTheShell shows, so
        // getting 2 and the same text for both paths proves that the address is judged first.
        for (const std::string& path : {picture, folder.file("missing.bmp")}) {
            const Outcome outcome = RunCli({"convert", path, "--address", address});
            EXPECT_EQ(kExitUsage, outcome.exitCode) << address;
            EXPECT_EQ("mikropic-cli: --address takes hexadecimal digits, at most eight significant, not '" + address +
                          "'\nTry 'mikropic-cli --help'.\n",
                      outcome.err);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("картинка.rkm")));
}

// Without --output the picture's extension, whatever its length, gives way to "rkm".
TEST_F(CommandLineConvert, DefaultOutputReplacesTheWholeExtension) {
    // The extension starts at the last dot: my.photos.b loses just .b and becomes my.photos.rkm,
    // and a name without a dot gains the extension. The bitmap is written under each of these
    // names as it is, which works because pictures are known by their content.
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
        // Three of the cases lead to the same photo.rkm, so the file has to go before the next
        // turn, or the check that it exists would be met by the old one.
        std::filesystem::remove(folder.file(c.tapeImage));
    }
}

// Reference tape images kept in tests/data/golden: the unprepared conversion writes them byte for byte.
TEST_F(CommandLineConvert, WritesTheGoldenTapeImagesByteForByte) {
    // Held as a std::string because the paths below are joined with +, which two plain character
    // arrays do not support.
    const std::string golden = MIKROPIC_GOLDEN_DIR;
    // Covers a free-size file at a given address and at the default one, the standard screen with
    // a black and with a white border, and the autostart program with plain and with compressed
    // lines. A wanted change of the format has to come with new reference files, since the
    // comparison allows no difference at all.
    const struct {
        const char* picture;
        std::vector<std::string> options;
        const char* tapeImage;
    } cases[] = {
        {"sample.bmp", {"--address", "4000"}, "sample-free-4000.rkm"},
        {"sample.bmp", {"--standard-screen"}, "sample-standard-black.rkm"},
        {"sample.bmp", {"--standard-screen", "--border", "white", "--autostart"}, "sample-autostart-white.rkm"},
        {"sample.bmp", {"--standard-screen", "--autostart", "--compress-lines"}, "sample-autostart-compressed.rkm"},
        {"mixed-131x53.bmp", {}, "mixed-free.rkm"},
        {"mixed-131x53.bmp", {"--standard-screen"}, "mixed-standard.rkm"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"convert", golden + "/" + c.picture, "--output", folder.file("out.rkm")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // Must end the test on failure: out.rkm is shared by the cases, and a stale file would be
        // compared with the wrong reference.
        ASSERT_EQ(0, RunCli(arguments).exitCode) << c.tapeImage;
        EXPECT_TRUE(SameBytes(ReadFile(golden + "/" + c.tapeImage), ReadFile(folder.file("out.rkm")))) << c.tapeImage;
    }
}

// Pure black and white in a lossless format converts as the same pixels in a bitmap do.
TEST_F(CommandLineConvert, ReadsOtherPictureFormats) {
    // Row 0 is black, white, black and row 1 black, white, white. Cell 0 has its right half lit,
    // 02 + 04 = 06. Cell 1 has black above white on its left, 10, and its right half lies outside
    // the picture and is lit, 02 + 04, which makes 16.
    const std::vector<QRgb> colours = {0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF};
    WriteBitmap(folder.file("pic.bmp"), 3, 2, colours);
    // PNG and PPM keep the colours exactly, which the test depends on: a black that came back as
    // 000001 would be lit.
    ASSERT_TRUE(ImageOf(3, 2, colours).save(QString::fromStdString(folder.file("pic.png")), "PNG"));
    ASSERT_TRUE(ImageOf(3, 2, colours).save(QString::fromStdString(folder.file("pic.ppm")), "PPM"));
    // In a plain PBM the digit 1 means black and 0 white, so these digits are the reverse of the
    // brightness in the list above: 1 0 1 is black, white, black.
    WriteFile(folder.file("pic.pnm"), "P1\n3 2\n1 0 1\n1 0 0\n");
    // Qt writes no GIF; these are the same pixels as a two-colour GIF that ImageMagick made.
    WriteFile(folder.file("pic.gif"),
              ByteString({0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xF0, 0x01, 0x00, 0x00, 0x00,
                          0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xFF, 0x0B,
                          0x49, 0x6D, 0x61, 0x67, 0x65, 0x4D, 0x61, 0x67, 0x69, 0x63, 0x6B, 0x0E, 0x67, 0x61, 0x6D,
                          0x6D, 0x61, 0x3D, 0x30, 0x2E, 0x34, 0x35, 0x34, 0x35, 0x34, 0x35, 0x00, 0x2C, 0x00, 0x00,
                          0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0x60, 0x51, 0x00, 0x3B}));
    ASSERT_EQ(0, RunCli({"convert", folder.file("pic.bmp"), "--output", folder.file("bmp.rkm")}).exitCode);
    const std::string expected = ReadFile(folder.file("bmp.rkm"));
    // The bitmap's result is pinned to known bytes first. Without this the loop would show merely
    // that the readers agree with one another, which they could do while all being wrong.
    ASSERT_TRUE(SameBytes(ByteString({0x00, 0x00, 0x00, 0x01, 0x06, 0x16, 0x02, 0x01, 0x00, 0x00}), expected));
    for (const char* name : {"pic.png", "pic.ppm", "pic.pnm", "pic.gif"}) {
        const Outcome outcome = RunCli({"convert", folder.file(name), "--output", folder.file("other.rkm")});
        EXPECT_EQ(0, outcome.exitCode) << name << ": " << outcome.err;
        EXPECT_TRUE(SameBytes(expected, ReadFile(folder.file("other.rkm")))) << name;
    }
}

TEST_F(CommandLineConvert, RefusesWhatNoReaderTakes) {
    WriteFile(folder.file("photo.png"), "not really");
    WriteFile(folder.file("photo.tif"), "II*\0");
    // A folder with a picture's name: it exists and has a known extension, but it can't be read as
    // a file.
    std::filesystem::create_directory(folder.file("album.png"));
    // The message tells the three refusals apart: a known extension over content that is no
    // picture, an extension that no reader claims, and a path that cannot be opened.
    const struct {
        const char* name;
        std::string err;
    } cases[] = {
        {"photo.png", "Bitmap image is not valid."},
        {"photo.tif", "Unknown picture file extension (.tif)"},
        {"album.png", "Cannot open file " + folder.file("album.png") + "."},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli({"convert", folder.file(c.name)});
        EXPECT_EQ(1, outcome.exitCode);
        EXPECT_EQ("mikropic-cli: " + folder.file(c.name) + ": " + c.err + "\n", outcome.err);
        EXPECT_EQ("", outcome.out);
    }
}

// The first bytes say what a picture is: a PNG or JPEG under any name, a bitmap named as something else.
TEST_F(CommandLineConvert, KnowsPicturesByTheirContent) {
    std::vector<QRgb> halves;
    for (int k = 0; k < 16; ++k) {
        // The remainder k % 4 is the column in a picture four pixels wide, so the first two
        // columns are black and the last two white.
        halves.push_back(k % 4 < 2 ? 0x000000 : 0xFFFFFF);
    }
    WriteBitmap(folder.file("halves.bmp"), 4, 4, halves);
    WriteBitmap(folder.file("bitmap.png"), 4, 4, halves);
    ASSERT_TRUE(ImageOf(4, 4, halves).save(QString::fromStdString(folder.file("png-without-extension")), "PNG"));
    ASSERT_TRUE(ImageOf(4, 4, halves).save(QString::fromStdString(folder.file("png.bmp")), "PNG"));
    ASSERT_TRUE(ImageOf(4, 4, halves).save(QString::fromStdString(folder.file("jpeg.png")), "JPEG", 100));
    // A plain PBM again, with 1 for black, under an extension that stands for no picture format.
    WriteFile(folder.file("anymap.txt"), "P1\n4 4\n1 1 0 0\n1 1 0 0\n1 1 0 0\n1 1 0 0\n");
    const std::string expected = folder.file("expected.rkm");
    // The reference is converted without a threshold. Its pixels are pure black and white, so the
    // threshold of 128 used in the loop would leave them as they are and the results can be
    // compared.
    ASSERT_EQ(0, RunCli({"convert", folder.file("halves.bmp"), "--output", expected}).exitCode);
    for (const char* name : {"bitmap.png", "png-without-extension", "png.bmp", "jpeg.png", "anymap.txt"}) {
        const std::string tape = folder.file("out.rkm");
        // The JPEG smears the edge into greys; the threshold makes it pure black and white again.
        const Outcome outcome = RunCli({"convert", folder.file(name), "--output", tape, "--threshold", "128"});
        EXPECT_EQ(0, outcome.exitCode) << name << ": " << outcome.err;
        EXPECT_TRUE(SameBytes(ReadFile(expected), ReadFile(tape))) << name;
    }
}

// A transparent pixel hides a colour, here black: it is composited over the background (white unless asked),
// and half-transparent black over white is grey 0x7F7F7F (luminance 127). A bitmap keeps its colours as read.
TEST_F(CommandLineConvert, PutsTransparentPixelsOnTheBackground) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFF000000);  // opaque black: top-left dark
    image.setPixel(1, 0, 0x00000000);  // transparent black
    image.setPixel(0, 1, 0x80000000);  // half-transparent black
    image.setPixel(1, 1, 0x00FFFFFF);  // transparent white
    ASSERT_TRUE(image.save(QString::fromStdString(folder.file("logo.png")), "PNG"));
    const std::string tape = folder.file("logo.rkm");
    // The last two cases bracket the grey of luminance 127: below a threshold of 128 it turns
    // black, which takes 10 away from 16 and leaves 06, while at a threshold of 127 it isn't below
    // and stays lit. Grey as a background lights the same three pixels as white, since without a
    // threshold whatever isn't pure black is lit.
    const struct {
        std::vector<std::string> options;
        std::uint8_t code;
    } cases[] = {
        {{}, 0x16},
        {{"--background", "white"}, 0x16},
        {{"--background", "black"}, 0x00},
        {{"--background", "#808080"}, 0x16},
        {{"--threshold", "128"}, 0x06},
        {{"--threshold", "127"}, 0x16},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"convert", folder.file("logo.png"), "--quiet", "--output", tape};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(0, RunCli(arguments).exitCode);
        // One cell gives the same start and end address, 0000, and a grid of 1 by 1.
        EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00, 0x00, 0x00, c.code, 0x01, 0x01, 0x00, 0x00}), ReadFile(tape)))
            << (c.options.empty() ? "no options" : c.options.back());
    }
    test_support::BmpSpec layout;
    layout.width = layout.height = 2;
    layout.bitsPerPixel = 32;  // the fourth byte, alpha 0 here but for the white pixel, is not read
    // The last of the four values is the bottom right pixel, the one white among black, so the
    // expected code is 04. If the alpha of 0 were honoured, the three black pixels would vanish
    // into the white background and the cell would be 17.
    const std::vector<std::uint8_t> bitmap = test_support::WriteBmp(
        layout, test_support::PackPixels(2, 2, 32, std::vector<std::uint32_t>{0, 0, 0, 0xFFFFFFFF}));
    WriteFile(folder.file("alpha.bmp"), std::string(bitmap.begin(), bitmap.end()));
    ASSERT_EQ(0, RunCli({"convert", folder.file("alpha.bmp"), "--output", tape, "--background", "white"}).exitCode);
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x00, 0x00, 0x00, 0x04, 0x01, 0x01, 0x00, 0x00}), ReadFile(tape)));
}

// Warnings go to standard error after the file is written, and --quiet leaves them out.
TEST_F(CommandLineConvert, WarnsOfWhatTheUserMayNotExpect) {
    const std::string grey = folder.file("grey.bmp");
    // Three of the sixteen pixels are made pure black, leaving 13 of 16 lit, or 81.25 %, which the
    // warning gives as 81 %.
    std::vector<std::uint32_t> greys(16, 0x808080);
    greys[0] = greys[1] = greys[2] = 0x000000;
    WriteBitmap(grey, 4, 4, greys);
    const std::string wide = folder.file("wide.bmp");
    // Two pixels wider than the 128 by 50 picture area and exactly as high, so a single column of
    // cells is cut off, and being pure black it raises no warning about greys.
    WriteBitmap(wide, 130, 50, std::vector<std::uint32_t>(130 * 50, 0x000000));
    const std::string tall = folder.file("tall.bmp");
    WriteBitmap(tall, 2, 64, std::vector<std::uint32_t>(2 * 64, 0xFFFFFF));
    // Grey above black: the standard screen keeps 26 grey rows of its 50, 13 lit cell rows of 25 (52%).
    const std::string large = folder.file("large.bmp");
    std::vector<std::uint32_t> greyOverBlack(132 * 52, 0x000000);
    // Grey fills 26 of the 52 rows, half of the whole picture. The standard screen keeps 50 rows,
    // of which 26 are grey, so the 52 % in the expected text shows that the share is counted over
    // the part that is kept.
    std::fill(greyOverBlack.begin(), greyOverBlack.begin() + 132 * 26, 0x808080);
    WriteBitmap(large, 132, 52, greyOverBlack);
    const std::string tape = folder.file("out.rkm");
    // The same text serves for the free size and the standard screen, because a 4 by 4 picture is
    // kept whole by both.
    const std::string notBlackAndWhite =
        "mikropic-cli: warning: " + grey +
        ": the picture is not black and white, and only pure black stays dark: 81% of it will be lit; --dither "
        "atkinson or --threshold 128 make it black and white\n";
    // Covers when each warning comes and what silences it. Greys are no surprise once a threshold
    // or a dither was asked for, nor is a crop once the picture is resized to fit. When two
    // warnings apply, the one about greys comes before the one about the crop. The address case is
    // given as 1FFE1 and told as FFE1, so just the low 16 bits count.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"convert", grey}, notBlackAndWhite},
        {{"convert", grey, "--standard-screen"}, notBlackAndWhite},
        {{"convert", grey, "--quiet"}, ""},
        {{"convert", grey, "--threshold", "128"}, ""},
        {{"convert", grey, "--dither", "ordered"}, ""},
        {{"convert", wide}, ""},
        {{"convert", wide, "--standard-screen"},
         "mikropic-cli: warning: " + wide +
             ": the standard screen keeps only the top-left 128 x 50 of the 130 x 50 picture; --resize fit scales "
             "it to fit\n"},
        {{"convert", wide, "--standard-screen", "--resize", "fit"}, ""},
        {{"convert", wide, "--standard-screen", "--quiet"}, ""},
        {{"convert", large, "--standard-screen"},
         "mikropic-cli: warning: " + large +
             ": the picture is not black and white, and only pure black stays dark: 52% of it will be lit; --dither "
             "atkinson or --threshold 128 make it black and white\nmikropic-cli: warning: " +
             large +
             ": the standard screen keeps only the top-left 128 x 50 of the 132 x 52 picture; --resize fit "
             "scales it to fit\n"},
        // 1 × 32 cells: from FFE0 they end at FFFF, from FFE1 they run past it.
        {{"convert", tall, "--address", "FFE0"}, ""},
        {{"convert", tall, "--address", "1FFE1"},
         "mikropic-cli: warning: " + tape +
             ": its 32 cells from FFE1 run past FFFF, the end of the Mikrosha's memory; a lower --address or a "
             "smaller picture keeps them within it\n"},
    };
    for (const auto& c : cases) {
        // SaveTo returns what the run wrote to standard error, so an empty string stands for a run
        // without warnings. The warnings about the picture name the picture, and the one about
        // memory names the tape image, hence the path in its expected text.
        EXPECT_EQ(c.err, SaveTo(tape, c.arguments));
    }
}

// A free-size file too large for the Mikrosha's memory is warned of once it is written, and only then: not when
// the conversion fails (here the search dither refuses so large a picture, which a resize to the standard screen
// makes small), nor when the file cannot be written; but when the preview then fails, the file written stands
// and so does its warning.
TEST_F(CommandLineConvert, WarnsOfTheAddressSpaceOfAWrittenFileAlone) {
    // 1100 x 1000 is 1 100 000 pixels, just over the search dither's limit of 1 048 576, and makes
    // 550 x 500 = 275 000 cells, far more than the 65 536 addresses there are. So this one picture
    // can bring up both the refusal and the warning.
    const std::string large = folder.file("large.png");
    QImage image(1100, 1000, QImage::Format_RGB32);
    image.fill(0x808080);
    ASSERT_TRUE(image.save(QString::fromStdString(large), "PNG"));
    const std::string tape = folder.file("large.rkm");
    // The expected warning with the path left open, because the same text is needed for the tape
    // image by itself and again in front of the preview's error.
    const auto pastTheEnd = [](const std::string& path) {
        return "mikropic-cli: warning: " + path +
               ": its 275000 cells from 0000 run past FFFF, the end of the Mikrosha's memory; a lower --address or a "
               "smaller picture keeps them within it\n";
    };
    const Outcome refused = RunCli({"convert", large, "--dither", "search", "--output", tape});
    EXPECT_EQ(kExitFailure, refused.exitCode);
    EXPECT_EQ("mikropic-cli: " + large +
                  ": The search dither takes pictures of at most 1048576 pixels, and this one is 1100 x 1000; resize "
                  "it first.\n",
              refused.err);
    // The refusal comes from the conversion, before there is anything to save, so no empty or
    // partial file may be left behind.
    EXPECT_FALSE(std::filesystem::exists(tape));
    // The automatic choice is told before the work that refuses the picture.
    const Outcome told =
        RunCli({"convert", large, "--auto", "--resize", "1100x1000", "--dither", "search", "--output", tape});
    EXPECT_EQ(kExitFailure, told.exitCode);
    EXPECT_TRUE(told.err.starts_with("mikropic-cli: auto: ")) << told.err;
    EXPECT_TRUE(told.err.ends_with(", dither search\nmikropic-cli: " + large +
                                   ": The search dither takes pictures of at most 1048576 pixels, and this one is "
                                   "1100 x 1000; resize it first.\n"))
        << told.err;
    EXPECT_FALSE(std::filesystem::exists(tape));
    // Resized to the screen, the picture is far under the dither's limit and its cells fit into
    // memory, so this run has neither an error nor a warning.
    const Outcome fitted = RunCli({"convert", large, "--dither", "search", "--resize", "fit", "--output", tape});
    EXPECT_EQ(kExitSuccess, fitted.exitCode) << fitted.err;
    EXPECT_EQ("", fitted.err);
    // Atkinson has no such limit on size, so the full grid is written and now has to be warned of.
    // This file stays in place under the same path until the preview case writes it again.
    const Outcome atkinson = RunCli({"convert", large, "--dither", "atkinson", "--output", tape});
    EXPECT_EQ(kExitSuccess, atkinson.exitCode);
    EXPECT_EQ(pastTheEnd(tape), atkinson.err);

    // Opening a pipe for writing normally waits until somebody opens it for reading, and here
    // nobody does. The program has to report a failure instead; one that opened it in the plain
    // way would hang the test.
    const std::string fifo = folder.file("nobody-reads");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // Four outputs that fail at different points: a folder, a path in a folder that does not
    // exist, a device that can be opened but refuses the data as if the disk were full, and the
    // pipe without a reader. The third shows that a failed write counts as much as a failed open.
    for (const std::string& unwritable :
         {folder.path().string(), folder.file("missing/x.rkm"), std::string("/dev/full"), fifo}) {
        const Outcome outcome = RunCli({"convert", large, "--dither", "atkinson", "--output", unwritable});
        EXPECT_EQ(kExitFailure, outcome.exitCode) << unwritable;
        EXPECT_EQ(std::string::npos, outcome.err.find("warning")) << outcome.err;
        // One line break means one message, so the error stands alone with neither the memory
        // warning nor a second complaint beside it.
        EXPECT_EQ(1, std::count(outcome.err.begin(), outcome.err.end(), '\n')) << outcome.err;
    }
    // The tape image can be saved here but the preview can't, as its folder does not exist.
    // Standard output then names the tape image alone, and standard error holds the warning first
    // and the error after it, in the order of the work, with the exit code of a failure.
    const std::string preview = folder.file("missing/p.png");
    const Outcome noPreview =
        RunCli({"convert", large, "--dither", "atkinson", "--output", tape, "--preview", preview});
    EXPECT_EQ(kExitFailure, noPreview.exitCode);
    EXPECT_EQ(SavedMessage(tape) + "\n", noPreview.out);
    EXPECT_EQ(pastTheEnd(tape) + "mikropic-cli: " + preview + ": Invalid filename.\n", noPreview.err);
}

// A Radio-86RK header names at most 65536 bytes: a larger free-size grid is refused in one line before anything
// is written, where the Mikrosha's format keeps it with its warning; 256 × 256 cells still fit.
TEST_F(CommandLineConvert, RefusesAGridTheMachinesFormatCannotHold) {
    // 512 x 514 pixels make 256 x 257 = 65 792 cells, one row of 256 too many; the square picture
    // below makes 65 536, exactly the limit. The pair fixes the boundary from both sides.
    const std::string tall = folder.file("tall.bmp");
    WriteBitmap(tall, 512, 514, std::vector<std::uint32_t>(512 * 514, 0xFFFFFF));
    const std::string square = folder.file("square.bmp");
    WriteBitmap(square, 512, 512, std::vector<std::uint32_t>(512 * 512, 0xFFFFFF));
    const Outcome refused = RunCli({"convert", tall, "--machine", "radio86", "--address", "8000", "--output",
                                    folder.file("tall.rk"), "--preview", folder.file("tall.png")});
    EXPECT_EQ(kExitFailure, refused.exitCode);
    EXPECT_EQ("mikropic-cli: " + tall +
                  ": A Radio-86RK tape image holds at most 65536 cells, and this picture makes 256 x 257; resize it "
                  "first.\n",
              refused.err);
    EXPECT_EQ("", refused.out);
    // Neither the tape image nor the preview may exist, so the size has to be checked before the
    // first of them is opened.
    EXPECT_FALSE(std::filesystem::exists(folder.file("tall.rk")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("tall.png")));
    // The same picture passes with the standard screen, because there the size of the data is that
    // of the screen and not of the picture.
    EXPECT_EQ(kExitSuccess, RunCli({"convert", tall, "--machine", "radio86", "--standard-screen", "--output",
                                    folder.file("screen.rk")})
                                .exitCode);
    const Outcome mikrosha = RunCli({"convert", tall, "--address", "8000", "--output", folder.file("tall.rkm")});
    EXPECT_EQ(kExitSuccess, mikrosha.exitCode);
    EXPECT_NE(std::string::npos, mikrosha.err.find("65792 cells from 8000 run past FFFF")) << mikrosha.err;
    // From address 0 the 65 536 cells end at FFFF, so the largest grid also stays within the
    // address space and the limit of the format is tested by itself.
    const Outcome fits =
        RunCli({"convert", square, "--machine", "radio86", "--address", "0", "--output", folder.file("square.rk")});
    EXPECT_EQ(kExitSuccess, fits.exitCode) << fits.err;
    // The length is read back from the saved file, which shows that the full 65 536 survives a
    // header of 16-bit addresses and does not wrap round to 0.
    EXPECT_EQ(65536U, InspectKnownTapeImage(ReadFile(folder.file("square.rk")), MachineId::Radio86).dataLength);
}

// 4 × 4 pictures: left half black and right half white, or all mid grey (luminance 128).
TEST_F(CommandLineConvert, PreparesThePictureWhenAsked) {
    std::vector<QRgb> halves;
    for (int k = 0; k < 16; ++k) {
        halves.push_back(k % 4 < 2 ? 0x000000 : 0xFFFFFF);
    }
    WriteBitmap(folder.file("halves.bmp"), 4, 4, halves);
    // A JPEG smears the edge into greys; the threshold makes it pure black and white again.
    ASSERT_TRUE(ImageOf(4, 4, halves).save(QString::fromStdString(folder.file("halves.jpg")), "JPEG", 100));
    // The value 128 is chosen to sit at an edge: a threshold of 128 would leave it lit, since a
    // pixel has to be below the threshold to turn black, and so 129 is the first that darkens it.
    std::vector<QRgb> greys(16, 0x808080);
    WriteBitmap(folder.file("grey.bmp"), 4, 4, greys);
    const std::string tape = folder.file("out.rkm");
    const struct {
        std::vector<std::string> arguments;
        std::string bytes;
    } cases[] = {
        // Each new pixel is the mean of a 2 × 2 area of one colour: black left, white right, so 0x02 + 0x04.
        {{"convert", folder.file("halves.bmp"), "--resize", "2x2"},
         ByteString({0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x01, 0x00, 0x00})},
        {{"convert", folder.file("halves.jpg"), "--resize", "2x2", "--threshold", "128"},
         ByteString({0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x01, 0x00, 0x00})},
        {{"convert", folder.file("halves.bmp"), "--resize", "2x2", "--invert"},
         ByteString({0x00, 0x00, 0x00, 0x00, 0x11, 0x01, 0x01, 0x00, 0x00})},
        // Grey 128 is lit as it is; below a threshold of 129 it is black.
        {{"convert", folder.file("grey.bmp")},
         ByteString({0x00, 0x00, 0x00, 0x03, 0x17, 0x17, 0x17, 0x17, 0x02, 0x02, 0x00, 0x00})},
        {{"convert", folder.file("grey.bmp"), "--threshold", "129"},
         ByteString({0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x00})},
        // Grey 128 is 22 % of the light: the Bayer entries 0, 1 and 2 light their pixels, one in each cell but
        // the bottom-left one.
        {{"convert", folder.file("grey.bmp"), "--dither", "ordered"},
         ByteString({0x00, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x01, 0x02, 0x02, 0x00, 0x00})},
    };
    for (const auto& c : cases) {
        // The returned warnings are left aside: the plain grey case is one that warns, and
        // WarnsOfWhatTheUserMayNotExpect covers those texts. Here the bytes alone matter.
        SaveTo(tape, c.arguments);
        EXPECT_TRUE(SameBytes(c.bytes, ReadFile(tape))) << c.arguments.back();
    }
}

// The default extension follows the machine: .rk for the Radio-86RK's tape image, .rkm for the Mikrosha's.
TEST_F(CommandLineConvert, DefaultOutputTakesTheMachinesExtension) {
    // The machine is given both as two words and with an equals sign, and with and without the
    // standard screen, to show that neither changes the extension. Without --machine the Mikrosha
    // is assumed.
    const struct {
        std::vector<std::string> machine;
        const char* tapeImage;
    } cases[] = {
        {{}, "photo.rkm"},
        {{"--machine", "mikrosha"}, "photo.rkm"},
        {{"--machine", "radio86"}, "photo.rk"},
        {{"--machine=radio86", "--standard-screen"}, "photo.rk"},
        {{"--machine", "apogee"}, "photo.rka"},
        {{"--machine=partner", "--standard-screen"}, "photo.rkp"},
    };
    WriteBitmap(folder.file("photo.bmp"), 2, 2, std::vector<std::uint32_t>(4, 0));
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"convert", folder.file("photo.bmp")};
        arguments.insert(arguments.end(), c.machine.begin(), c.machine.end());
        const Outcome outcome = RunCli(arguments);
        EXPECT_EQ("Файл сохранен (" + folder.file(c.tapeImage) + ")\n", outcome.out) << c.tapeImage;
        EXPECT_TRUE(std::filesystem::exists(folder.file(c.tapeImage))) << c.tapeImage;
        // Several cases share photo.rkm or photo.rk, so a file left behind would let the next
        // check of its existence pass unearned.
        std::filesystem::remove(folder.file(c.tapeImage));
    }
}

// The Radio-86RK's file holds the very screen the Mikrosha's does, in its own format: the data with 00 00 E6
// and the monitor's checksum behind them, and no grid size in a free-size file; its preview is the Mikrosha's.
// A tape image under the other machine's extension would be misread by every tool: refused before anything is
// written.
TEST_F(CommandLineConvert, RefusesTheOtherMachinesExtension) {
    WriteBitmap(folder.file("p.bmp"), 2, 2, std::vector<std::uint32_t>(4, 0));
    // Each name carries the extension of the machine that the command does not choose, so the two
    // runs try the mix-up in both directions. Leaving out --machine counts as choosing the
    // Mikrosha, and the second run depends on that.
    const std::string rkm = folder.file("x.rkm");
    const std::string rk = folder.file("y.rk");
    const Outcome radio86 = RunCli(
        {"convert", folder.file("p.bmp"), "--machine", "radio86", "--output", rkm, "--preview", folder.file("x.png")});
    EXPECT_EQ(kExitFailure, radio86.exitCode);
    EXPECT_EQ("mikropic-cli: " + rkm +
                  ": A Radio-86RK tape image under the Mikrosha's extension (.rkm) would be read as the Mikrosha's; "
                  "name it .rk.\n",
              radio86.err);
    const Outcome mikrosha = RunCli({"convert", folder.file("p.bmp"), "--output", rk});
    EXPECT_EQ(kExitFailure, mikrosha.exitCode);
    EXPECT_EQ("mikropic-cli: " + rk +
                  ": A Mikrosha tape image under the Radio-86RK's extension (.rk) would be read as the Radio-86RK's; "
                  "name it .rkm.\n",
              mikrosha.err);
    EXPECT_FALSE(std::filesystem::exists(rkm));
    EXPECT_FALSE(std::filesystem::exists(rk));
    // The preview's own name is fine, but it must not appear either: a refused tape image stops
    // the whole command, and not just its own file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.png")));
}

// Builds the expected Radio-86RK file from the Mikrosha's: the header is cut off, the bare screen
// is taken and wrapped by BuildRadio86TapeImage at the same address. So the test depends on the
// two machines having the same screen address and length. The free-size part does the same with a
// reference file from the golden folder.
TEST_F(CommandLineConvert, WritesTheRadio86FormatAroundTheSameCells) {
    const std::string golden = MIKROPIC_GOLDEN_DIR;
    // A local name that hides the fixture's picture path for the rest of the test; the fixture's
    // own bitmap is not written here.
    const std::string picture = golden + "/mixed-131x53.bmp";
    const std::string mikrosha = folder.file("m.rkm");
    const std::string radio86 = folder.file("r.rk");
    ASSERT_EQ(0,
              RunCli({"convert", picture, "--standard-screen", "--output", mikrosha, "--preview", folder.file("m.png")})
                  .exitCode);
    const Outcome outcome = RunCli({"convert", picture, "--standard-screen", "--machine", "radio86", "--output",
                                    radio86, "--preview", folder.file("r.png")});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    // Whatever follows the screen in the Mikrosha's file is left out by the length, because it
    // belongs to that format and the Radio-86RK's file ends differently.
    const Bytes screen = ReadFile(mikrosha).substr(kHeaderLength, test_support::Mikrosha().screenLength());
    EXPECT_TRUE(SameBytes(BuildRadio86TapeImage(test_support::Mikrosha().screenAddress, screen), ReadFile(radio86)));
    EXPECT_TRUE(SameBytes(ReadFile(folder.file("m.png")), ReadFile(folder.file("r.png"))));

    const std::string free = folder.file("free.rk");
    SaveTo(free, {"convert", picture, "--machine", "radio86", "--address", "4000"});
    // The reference was made at address 0000 and this file at 4000. That does no harm, as the
    // cells do not depend on the address and the header is dropped. The length 66 * 27 is 131 x 53
    // pixels halved and rounded up, and it also leaves out the grid size that follows the cells.
    const Bytes cells = ReadFile(golden + "/mixed-free.rkm");
    EXPECT_TRUE(SameBytes(BuildRadio86TapeImage(0x4000, cells.substr(kHeaderLength, 66 * 27)), ReadFile(free)));
}

// With --autostart the Radio-86RK's file carries its display program around the same screen the Mikrosha's
// autostart file carries, plain or compressed, with the polarity flag of the tape signal; the preview of the
// compressed one shows the Mikrosha's 38 rows of 8 lines.
TEST_F(CommandLineConvert, WritesTheRadio86DisplayProgramAroundTheSameScreen) {
    const std::string picture = std::string(MIKROPIC_GOLDEN_DIR) + "/mixed-131x53.bmp";
    // The display and the signal are what the options should come to, and they are passed to the
    // builder directly. The inverted tape is paired with the plain display, so each option is
    // tried by itself.
    const struct {
        std::vector<std::string> options;
        Radio86Display display;
        TapeSignal signal;
    } cases[] = {
        {{}, Radio86Display::Plain, TapeSignal::Standard},
        {{"--compress-lines"}, Radio86Display::Compressed, TapeSignal::Standard},
        {{"--inverted-tape"}, Radio86Display::Plain, TapeSignal::Inverted},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"convert", picture, "--standard-screen", "--autostart"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // The copy is taken after the shared options and before anything that names a machine or a
        // file, so that the two runs differ in just those. Moving it further down would send the
        // Radio-86RK's arguments to the Mikrosha as well.
        std::vector<std::string> mikroshaArguments = arguments;
        mikroshaArguments.insert(mikroshaArguments.end(),
                                 {"--output", folder.file("m.rkm"), "--preview", folder.file("m.png")});
        arguments.insert(arguments.end(),
                         {"--machine", "radio86", "--output", folder.file("r.rk"), "--preview", folder.file("r.png")});
        ASSERT_EQ(0, RunCli(mikroshaArguments).exitCode);
        const Outcome outcome = RunCli(arguments);
        ASSERT_EQ(0, outcome.exitCode) << outcome.err;
        // In an autostart file the screen lies behind the program, so it is cut out at
        // kAutostartScreenOffset and not right after the header as in the plain files.
        const Bytes screen =
            ReadFile(folder.file("m.rkm")).substr(kAutostartScreenOffset, test_support::Mikrosha().screenLength());
        EXPECT_TRUE(SameBytes(BuildRadio86ProgramTapeImage(MachineId::Radio86, screen, c.display, c.signal),
                              ReadFile(folder.file("r.rk"))));
        EXPECT_TRUE(SameBytes(ReadFile(folder.file("m.png")), ReadFile(folder.file("r.png"))));
    }
}

// The Apogey BK-01's and the Partner 01.01's standard screens hold the Mikrosha's picture cells in the
// Radio-86RK's format at their own place: the Apogey's screen at E1D0, the Partner's window from column 3 behind
// the attribute 8C that its screen begins with. Every tool reads them by their extension.
TEST_F(CommandLineConvert, WritesTheFamilysStandardScreensAtTheirOwnPlace) {
    const std::string picture = std::string(MIKROPIC_GOLDEN_DIR) + "/mixed-131x53.bmp";
    SaveTo(folder.file("m.rkm"), {"convert", picture, "--standard-screen"});
    // A standard screen is 78 columns by 30 rows, 2340 cells, and the header in front of them is
    // dropped.
    const Bytes mikrosha = ReadFile(folder.file("m.rkm")).substr(kHeaderLength, 78 * 30);
    // The column is where the 64 picture cells of a row begin on that machine's screen. The
    // Mikrosha and the Apogey begin at 8, the Partner at 3, which is why the cells have to be
    // moved and the screen can't be copied whole.
    const struct {
        const char* machine;
        const char* file;
        int address;
        int column;
        const char* name;
    } cases[] = {
        {"apogee", "a.rka", 0xE1D0, 8, "Apogey BK-01"},
        {"partner", "p.rkp", 0x76D0, 3, "Partner 01.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        SaveTo(folder.file(c.file), {"convert", picture, "--standard-screen", "--machine", c.machine});
        // Starts from dark cells everywhere, which is also what the default black border looks
        // like, so just the picture cells remain to be filled in.
        Bytes screen(78 * 30, '\0');
        for (int row = 3; row < 28; ++row) {
            // Rows 3 to 27 are the 25 picture rows. In row 3 the source starts at 3 * 78 + 8 =
            // 242, and for the Partner the 64 cells land at 3 * 78 + 3 = 237.
            screen.replace(static_cast<std::size_t>(row * 78 + c.column), 64, mikrosha, row * 78 + 8, 64);
        }
        // Made a std::string first, because comparing two character pointers would compare
        // addresses and not the text.
        if (std::string(c.machine) == "partner") {
            screen[0] = static_cast<char>(0x8C);
        }
        EXPECT_TRUE(SameBytes(BuildRadio86TapeImage(c.address, screen), ReadFile(folder.file(c.file))));
        // No machine is given to inspect, preview or tape, so they have the file alone to go by.
        // The wanted text joins the machine and the layout across a line break, so the two must
        // stand next to each other in that order.
        const Outcome inspect = RunCli({"inspect", folder.file(c.file)});
        ASSERT_EQ(0, inspect.exitCode) << inspect.err;
        EXPECT_NE(std::string::npos,
                  inspect.out.find(std::string("machine: ") + c.name + "\nlayout: standard screen\n"))
            << inspect.out;
        EXPECT_NE(std::string::npos, inspect.out.find("consistent: yes")) << inspect.out;
        EXPECT_EQ(0, RunCli({"preview", folder.file(c.file), "--output", folder.file("x.png")}).exitCode);
        EXPECT_EQ(0, RunCli({"tape", folder.file(c.file), "--output", folder.file("x.wav")}).exitCode);
    }
}

// A 2 × 2 black picture grows to 83 × 50 block pixels (250 dots square) in the middle of the white-bordered
// area: block pixel columns 22 to 104, so cells 11 to 51 of every cell row are black and cell 52 has its left
// half black.
TEST_F(CommandLineConvert, FitsToTheStandardScreen) {
    // A block pixel is 3 dots wide and 5 lines high, so 250 lines are 50 block pixels and about
    // 250 dots are 83. Of the 128 columns 45 are left over; half of that, rounded down, is 22 on
    // the left.
    WriteBitmap(folder.file("dot.bmp"), 2, 2, std::vector<std::uint32_t>(4, 0x000000));
    const std::string tape = folder.file("dot.rkm");
    const Outcome outcome = RunCli({"convert", folder.file("dot.bmp"), "--resize", "fit", "--standard-screen",
                                    "--border", "white", "--output", tape});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    // Lit cells everywhere give the white border and the white around the picture in one go; the
    // loop then cuts the black square out of them.
    Bytes screen(test_support::Mikrosha().screenLength(), '\x17');
    for (int row = 0; row < 25; ++row) {
        // The index of the first picture cell of this row, counted over the whole screen, so the
        // border rows above and the border columns on the left are stepped over.
        const int first = (test_support::Mikrosha().rowsAbovePicture + row) * test_support::Mikrosha().screenColumns +
                          test_support::Mikrosha().columnsLeftOfPicture;
        // The end of the range is not included, so this darkens cells 11 to 51. Cell 52 holds
        // block pixels 104 and 105, of which the first alone belongs to the square.
        std::fill(screen.begin() + first + 11, screen.begin() + first + 52, '\x00');
        screen[static_cast<std::size_t>(first + 52)] = 0x06;  // the right half lit
    }
    EXPECT_TRUE(
        SameBytes(BuildTapeImage(test_support::Mikrosha().screenAddress, screen, {}, true, 0, 0), ReadFile(tape)));
}

// A picture of spread tones and one of two tones: --auto says what it chose on standard error, --quiet not.
TEST_F(CommandLineConvert, AutoTellsItsChoice) {
    // The first picture spreads its tones over the three channels; the second is a dark diamond on
    // a light ground with two colours and no more. They are meant to fall on either side of what
    // --auto tells apart, so changes to these formulas may change the expected lines.
    QImage photo(120, 90, QImage::Format_RGB32);
    QImage logo(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            photo.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
            logo.setPixel(x, y, std::abs(x - 60) + std::abs(y - 45) < 30 ? qRgb(40, 40, 90) : qRgb(230, 220, 200));
        }
    }
    ASSERT_TRUE(photo.save(QString::fromStdString(folder.file("photo.png")), "PNG"));
    ASSERT_TRUE(logo.save(QString::fromStdString(folder.file("logo.png")), "PNG"));
    const std::string tape = folder.file("auto.rkm");
    // The third case shows that a dither given by the user takes the place of the chosen one while
    // the other choices stand. The last text stops before the threshold's number, which is worked
    // out from the picture.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"convert", folder.file("photo.png"), "--auto", "--standard-screen"},
         "mikropic-cli: auto: photo, levels auto, gamma 1.6, sharpen 2, dither floyd-steinberg\n"},
        {{"convert", folder.file("photo.png"), "--auto", "--standard-screen", "--quiet"}, ""},
        {{"convert", folder.file("photo.png"), "--auto", "--dither", "ordered"},
         "mikropic-cli: auto: photo, levels auto, gamma 1.6, sharpen 2, dither ordered\n"},
        {{"convert", folder.file("logo.png"), "--auto", "--standard-screen"},
         "mikropic-cli: auto: two-tone, levels auto, threshold "},
    };
    for (const auto& c : cases) {
        const std::string err = SaveTo(tape, c.arguments);
        // Compares just as much as the expected text holds, which lets a case give a beginning
        // instead of the full line.
        EXPECT_EQ(c.err, err.substr(0, c.err.size()));
        // An expected text that is empty or ends in a line break has to be the whole output, and
        // one that stops in mid-line has to be followed by more. Testing for empty first matters,
        // as back() may not be called on an empty string.
        EXPECT_EQ(c.err.empty() || c.err.back() == '\n', err.size() == c.err.size()) << err;
    }
}

// Two pictures that --auto used to lose: a white ring on transparency, laid on white, and a black-and-white
// picture larger than the screen, of which only the top-left 128 x 50 was kept. The ring goes on black, told as the
// background, so that the hole in its middle is dark, unless a background is given; the large picture is fitted.
TEST_F(CommandLineConvert, AutoKeepsTransparentAndLargeBlackAndWhitePictures) {
    QImage ring(200, 160, QImage::Format_ARGB32);
    QImage strokes(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            // True for points whose distance from the centre (100, 80) is between 38 and 62, which
            // draws a ring 24 pixels thick around a hole.
            const bool inRing = std::abs(std::hypot(x - 100, y - 80) - 50) < 12;
            // One loop serves both pictures, so the smaller ring has to be guarded: its pixels end
            // at 200 by 160 while the loop runs to 400 by 300. Inside and outside the ring the
            // colour is the same white and the alpha alone differs, so laid on white the ring
            // would disappear.
            if (x < 200 && y < 160) {
                ring.setPixel(x, y, inRing ? qRgba(255, 255, 255, 255) : qRgba(255, 255, 255, 0));
            }
            strokes.setPixel(x, y, x % 5 == 0 && y % 20 < 14 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    ASSERT_TRUE(ring.save(QString::fromStdString(folder.file("ring.png")), "PNG"));
    ASSERT_TRUE(strokes.save(QString::fromStdString(folder.file("strokes.png")), "PNG"));
    const std::string tape = folder.file("auto.rkm");
    // The cell in the middle of the picture area.
    const auto middle = static_cast<std::size_t>(
        (test_support::Mikrosha().rowsAbovePicture + test_support::Mikrosha().pictureHeight() / 4) *
            test_support::Mikrosha().screenColumns +
        test_support::Mikrosha().columnsLeftOfPicture + test_support::Mikrosha().pictureWidth() / 4);
    // The middle cell is given for the ring alone, where it lies in the hole: dark, 00, on the
    // chosen black and lit, 17, on the white that the user asked for. An empty told means that no
    // background may be mentioned, since a given one isn't a choice of --auto. The strokes are
    // judged by the text, so their cell is left open.
    const struct {
        std::vector<std::string> arguments;
        std::string told;
        std::optional<int> middleCell;
    } cases[] = {
        {{"convert", folder.file("ring.png"), "--auto", "--standard-screen"}, ", background black, ", 0x00},
        {{"convert", folder.file("ring.png"), "--auto", "--standard-screen", "--background", "white"}, "", 0x17},
        {{"convert", folder.file("strokes.png"), "--auto", "--standard-screen"},
         "mikropic-cli: auto: black and white, resize fit, levels auto, threshold ",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const std::string err = SaveTo(tape, c.arguments);
        if (c.told.empty()) {
            EXPECT_EQ(err.find("background"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(c.told), std::string::npos) << err;
        }
        // Checked for every case, since the loss of all but the top left corner is what fitting
        // should prevent.
        EXPECT_EQ(err.find("keeps only the top-left"), std::string::npos) << err;
        if (c.middleCell) {
            // The four bytes skipped are the two addresses of the header, so that the index counts
            // from the first cell of the screen.
            const std::string screen = ReadFile(tape).substr(4, test_support::Mikrosha().screenLength());
            EXPECT_EQ(test_support::ByteAt(screen, middle), *c.middleCell);
        }
    }
}

// A JPEG of more pixels than the loader takes (8200 × 8200 > 8192 × 8192) is refused as it is, and read at an
// eighth of each side when it is resized to the screen.
TEST_F(CommandLineConvert, ReadsAHugeJpegReducedForAResize) {
    // 8200 x 8200 is 67 240 000 pixels against a limit of 67 108 864. One byte a pixel keeps the
    // picture in memory to about 67 MB.
    QImage huge(8200, 8200, QImage::Format_Grayscale8);
    huge.fill(0);
    for (int y = 2000; y < 6000; ++y) {
        // Writes the grey values straight into the row, 4000 of them from column 2000, which is
        // much quicker than setting 16 million pixels one at a time. It relies on the format
        // holding one byte per pixel.
        std::fill_n(huge.scanLine(y) + 2000, 4000, static_cast<uchar>(255));
    }
    ASSERT_TRUE(huge.save(QString::fromStdString(folder.file("huge.jpg")), "JPEG", 50));
    // Gives the pixels back before the program runs, since RunCli's own reading is what needs the
    // memory now.
    huge = QImage();
    const std::string tape = folder.file("huge.rkm");
    const Outcome refused = RunCli({"convert", folder.file("huge.jpg"), "--output", tape});
    EXPECT_EQ(1, refused.exitCode);
    EXPECT_EQ("mikropic-cli: " + folder.file("huge.jpg") +
                  ": The picture is too large: 8200 x 8200 pixels, more than 67108864 in all.\n",
              refused.err);
    const Outcome reduced = RunCli({"convert", folder.file("huge.jpg"), "--resize", "fit", "--threshold", "128",
                                    "--standard-screen", "--output", tape});
    ASSERT_EQ(0, reduced.exitCode) << reduced.err;
    // 83 × 50 block pixels of a white square in the middle half of a black picture, on the black border.
    const std::string screen = ReadFile(tape).substr(4, test_support::Mikrosha().screenLength());
    // The middle of the picture area is row 12 and column 32 of its cells. Scaled to 83 block
    // pixels and set in at 22, the white square covers about cells 21 to 41. So column 32 is lit,
    // and columns 14 and 50, at 18 to either side, lie in the black part of the picture, which
    // reaches from cell 11 to 52, and not in the border.
    const int middle = (test_support::Mikrosha().rowsAbovePicture + 12) * test_support::Mikrosha().screenColumns +
                       test_support::Mikrosha().columnsLeftOfPicture + 32;
    EXPECT_EQ(test_support::ByteAt(screen, static_cast<std::size_t>(middle)), 0x17);
    EXPECT_EQ(test_support::ByteAt(screen, static_cast<std::size_t>(middle - 18)), 0x00);
    EXPECT_EQ(test_support::ByteAt(screen, static_cast<std::size_t>(middle + 18)), 0x00);
}

TEST_F(CommandLineConvert, WritesTheInvertedTapeVariantOnlyWhenAsked) {
    WriteBitmap(folder.file("p.bmp"), 2, 2, std::vector<std::uint32_t>(4, 0x000000));
    const std::vector<std::string> autostart = {"convert", folder.file("p.bmp"), "--standard-screen", "--autostart",
                                                "--compress-lines"};
    std::vector<std::string> standard = autostart;
    standard.insert(standard.end(), {"--output", folder.file("standard.rkm")});
    std::vector<std::string> inverted = autostart;
    inverted.insert(inverted.end(), {"--inverted-tape", "--output", folder.file("inverted.rkm")});
    ASSERT_EQ(0, RunCli(standard).exitCode);
    ASSERT_EQ(0, RunCli(inverted).exitCode);
    // Makes the expected file from the standard one by changing a single byte, so the test also
    // shows that --inverted-tape alters nothing else. The 4 is the length of the header, as the
    // flag's offset counts from the start of the data.
    std::string expected = ReadFile(folder.file("standard.rkm"));
    // Stops here if the flag is not where it is expected or not FF in the standard file; writing a
    // zero over some other byte would make the comparison below meaningless.
    ASSERT_EQ(test_support::ByteAt(expected, 4 + kTapePolarityFlagOffset), 0xFF);
    expected[4 + kTapePolarityFlagOffset] = '\0';
    EXPECT_TRUE(SameBytes(expected, ReadFile(folder.file("inverted.rkm"))));
}

TEST_F(CommandLineConvert, WritesThePreviewOfTheFileItSaved) {
    WriteBitmap(folder.file("p.bmp"), 4, 2, {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0, 0});
    const std::string tape = folder.file("p.rkm");
    const std::string preview = folder.file("p.png");
    const Outcome outcome = RunCli({"convert", folder.file("p.bmp"), "--output", tape, "--preview", preview});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    // The order is part of the check: the tape image is reported first and the preview after it.
    EXPECT_EQ(Saved(tape) + Saved(preview), outcome.out);
    const QImage image(QString::fromStdString(preview));
    // Drawn again from the saved tape image and not from the source picture, so the PNG has to
    // show what the file holds.
    const MemoryPicture expected = RenderScreenPreview(ReadFile(tape));
    // The sizes have to agree before the loop, because both pictures are read at the same
    // coordinates. The fatal form of the checks also keeps a wrong preview from printing one
    // failure per pixel.
    ASSERT_EQ(image.width(), expected.width());
    ASSERT_EQ(image.height(), expected.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QImage gives back the alpha in the top byte, which the expected colour does not
            // have, so it is masked away.
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y)) << "(" << x << ", " << y << ")";
        }
    }
}

// The sheet of variants holds, at its place, the very preview that converting with each variant's options writes:
// the user's save options kept, the JPEG read reduced alike. Nothing else is written.
TEST_F(CommandLineConvert, WritesTheVariantsSheetOfWhatEachVariantSaves) {
    // Smooth gradients in red and green with a checkerboard of 60 and 180 in blue give the
    // variants different tones and edges to work on, and the size is large enough for the JPEG to
    // be read reduced.
    QImage photo(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            photo.setPixel(x, y, qRgb(x * 255 / 1200, y * 255 / 900, (x / 40 + y / 30) % 2 * 120 + 60));
        }
    }
    const std::string picture = folder.file("photo.jpg");
    ASSERT_TRUE(photo.save(QString::fromStdString(picture), "JPEG", 90));
    const std::string sheetPath = folder.file("sheet.png");
    const std::vector<std::string> options = {"--standard-screen", "--border", "white"};
    std::vector<std::string> arguments = {"convert", picture, "--variants", sheetPath};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Outcome outcome = RunCli(arguments);
    ASSERT_EQ(kExitSuccess, outcome.exitCode) << outcome.err;
    EXPECT_EQ(Saved(sheetPath), outcome.out);
    EXPECT_EQ("", outcome.err);
    // A default-made directory iterator marks the end, so the distance is the number of entries:
    // the photo and the sheet. This has to be counted before the loop below adds its own files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2) << "more than the sheet";

    // Three standard screens of 936 x 600 across, two down, each below a line of label, 8 pixels apart.
    const QImage sheet(QString::fromStdString(sheetPath));
    // A preview is 78 columns of 6 dots by 30 rows of 10 lines at scale 2, hence 936 x 600. The
    // sheet is 8 + 3 * 944 = 2840 wide and 8 + 2 * 626 = 1260 high.
    EXPECT_EQ(sheet.width(), 8 + 3 * (936 + 8));
    EXPECT_EQ(sheet.height(), 8 + 2 * (18 + 600 + 8));
    // The last variant's threshold is the picture's own, as read for the sheet.
    const ConvertSettings settings = ParseConvertSettings(options);
    // The reduction for reading depends on the settings, and so the variants are first listed
    // without a picture to learn it. The picture is then read in that way, and the list is made
    // again with it, now with the threshold taken from its pixels. Reading it at full size could
    // give another threshold than the sheet used.
    QImagePicture read(LoadAnyPictureFile(picture, ReadingReductionFor(VariantsFor(settings).front().settings)));
    const std::vector<Variant> variants = VariantsFor(settings, read);
    for (std::size_t index = 0; index < variants.size(); ++index) {
        SCOPED_TRACE(VariantLabel(variants[index]));
        const std::string preview = folder.file("variant.png");
        // The same two output files serve every turn, and the fatal check on the exit code keeps
        // an old preview from being compared. The user's options come before the variant's own
        // words.
        std::vector<std::string> variant = {"convert",   picture, "--output", folder.file("variant.rkm"),
                                            "--preview", preview, "--quiet"};
        variant.insert(variant.end(), options.begin(), options.end());
        variant.insert(variant.end(), variants[index].words.begin(), variants[index].words.end());
        ASSERT_EQ(kExitSuccess, RunCli(variant).exitCode);
        const QImage expected(QString::fromStdString(preview));
        ASSERT_EQ(expected.size(), QSize(936, 600));
        // Places run from left to right and then down. Index 4 is column 1 of row 1: left is 8 +
        // 944 = 952, and top is 26 + 626 = 652, where 26 is the gap and the line of label.
        const int left = 8 + static_cast<int>(index) % 3 * (936 + 8);
        const int top = 8 + 18 + static_cast<int>(index) / 3 * (18 + 600 + 8);
        // Both sides are brought to the same pixel format, so that a difference in how the two PNG
        // files were loaded does not count as a difference in the picture.
        EXPECT_EQ(sheet.copy(left, top, 936, 600).convertToFormat(QImage::Format_RGB32),
                  expected.convertToFormat(QImage::Format_RGB32));
    }
}

// The synthetic font's glyphs for codes drawn white on black as the normal display shows them, 6 dots by 10
// lines a cell, saved as a PNG.
void WriteGlyphPicture(const std::string& path, const Bytes& codes, int columns) {
    const FontGlyphs glyphs = test_support::SyntheticGlyphs();
    const int rows = static_cast<int>(codes.size()) / columns;
    QImage image(columns * kCellDots, rows * 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The code goes through an unsigned byte before it is an index; where char is signed, a
        // code from 80 up would otherwise be negative.
        const GlyphLines& glyph = glyphs[static_cast<std::uint8_t>(codes[i])];
        for (int line = 0; line < kGlyphLines; ++line) {
            for (int dot = 0; dot < kCellDots; ++dot) {
                if (IsDotLit(glyph[static_cast<std::size_t>(line)], dot)) {
                    image.setPixel(static_cast<int>(i) % columns * kCellDots + dot,
                                   static_cast<int>(i) / columns * 10 + 1 + line, 0xFFFFFFFF);
                }
            }
        }
    }
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// The font path is set when the object is built and the file is written later in SetUp, so the
// path is ready in time although it is declared last. It must stay below the folder, which it is
// made from.
class FontCommands : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    void SetUp() override { WriteFile(font, test_support::SyntheticFontFile()); }
    const std::string font = folder.file("synthetic.fnt");
};

// A picture drawn with the font's glyphs comes back as their codes, in a free-size file of 6 × 10-dot cells.
TEST_F(FontCommands, ConvertWithAllGlyphsFindsTheGlyphsOfAPictureDrawnWithThem) {
    // Six codes of ordinary glyphs, then the full block 17 and the empty cell 00, so the matcher
    // has to tell drawn shapes from plain areas.
    const Bytes codes = ByteString({0x2F, 0x5C, 0x4F, 0x58, 0x28, 0x29, 0x17, 0x00});
    WriteGlyphPicture(folder.file("drawn.png"), codes, 4);
    const std::string tape = folder.file("drawn.rkm");
    const Outcome outcome =
        RunCli({"convert", folder.file("drawn.png"), "--glyphs", "all", "--font", font, "--address", "4000"});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    EXPECT_EQ(Saved(tape), outcome.out);
    // A free-size grid passes false with its 4 columns and 2 rows, where the tests of the standard
    // screen pass true, 0, 0. The eight codes must come back exactly, as the picture holds the
    // font's own dots.
    EXPECT_TRUE(SameBytes(BuildTapeImage(0x4000, codes, {}, false, 4, 2), ReadFile(tape)));
}

// For the Radio-86RK the font is its one-page file: the same glyphs found, in its .rk format; preview of the
// .rk file reads the font of its machine too, and the two-page file is refused for it.
TEST_F(FontCommands, TheRadio86ReadsItsOnePageFont) {
    const std::string page = folder.file("radio86.fnt");
    // The synthetic file is 2048 bytes long, two pages of 1024, and its first half serves as the
    // one-page font.
    WriteFile(page, test_support::SyntheticFontFile().substr(0, 1024));
    const Bytes codes = ByteString({0x2F, 0x5C, 0x4F, 0x58, 0x28, 0x29, 0x17, 0x00});
    WriteGlyphPicture(folder.file("drawn.png"), codes, 4);
    const std::string tape = folder.file("drawn.rk");
    SaveTo(tape, {"convert", folder.file("drawn.png"), "--machine", "radio86", "--glyphs", "all", "--font", page,
                  "--address", "4000"});
    // The grid of 4 by 2 is not passed, because this format has no place for it.
    EXPECT_TRUE(SameBytes(BuildRadio86TapeImage(0x4000, codes), ReadFile(tape)));
    EXPECT_EQ(0, RunCli({"preview", tape, "--output", folder.file("drawn-preview.png"), "--font", page}).exitCode);
    // The file named here is the fixture's two-page font, which is right for the Mikrosha. The
    // tape image is the same as in the run before, so the font alone causes the refusal.
    const Outcome refused = RunCli({"preview", tape, "--output", folder.file("refused.png"), "--font", font});
    EXPECT_EQ(1, refused.exitCode);
    EXPECT_EQ("mikropic-cli: " + font + ": Not a Radio-86RK font: it holds 2048 bytes, not 1024.\n", refused.err);
}

// --resize fit scales to the standard screen's 384 × 250 dots: a white 768 × 100 picture becomes 384 × 50 dots,
// centred from line 100, which are exactly cell rows 10 to 14 of the picture area.
TEST_F(FontCommands, ConvertWithAllGlyphsFitsThePictureToTheDots) {
    // Halving the width to 384 makes the height 50 dots; (250 - 50) / 2 = 100 lines stay free
    // above. At 10 lines a cell this falls exactly on cell edges, so full blocks are expected with
    // no partly lit cells.
    ASSERT_TRUE(ImageOf(768, 100, std::vector<QRgb>(768 * 100, 0xFFFFFF))
                    .save(QString::fromStdString(folder.file("wide.png")), "PNG"));
    const std::string tape = folder.file("wide.rkm");
    const Outcome outcome = RunCli({"convert", folder.file("wide.png"), "--glyphs", "all", "--font", font, "--resize",
                                    "fit", "--standard-screen", "--output", tape});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    Bytes screen(test_support::Mikrosha().screenLength(), '\x00');
    for (int row = 10; row < 15; ++row) {
        // Replaces 64 cells, the width of the picture area, with as many full blocks. The border
        // and the other rows keep their 00.
        screen.replace(static_cast<std::size_t>((test_support::Mikrosha().rowsAbovePicture + row) *
                                                    test_support::Mikrosha().screenColumns +
                                                test_support::Mikrosha().columnsLeftOfPicture),
                       64, 64, '\x17');
    }
    EXPECT_TRUE(
        SameBytes(BuildTapeImage(test_support::Mikrosha().screenAddress, screen, {}, true, 0, 0), ReadFile(tape)));
}

// --dither search with all glyphs leaves the grey picture to the glyph search: the file holds the searched
// glyphs of the very picture, which differ from the matcher's alone.
TEST_F(FontCommands, ConvertWithAllGlyphsAndTheSearchDitherSearchesTheGlyphs) {
    const PictureSize area = StandardDotArea(kNormalScreenMode, test_support::Mikrosha().pictureArea());
    // The ramp is kept twice with the same values: as a MemoryPicture for calling the matcher
    // directly and as a list for the PNG that the program reads. PNG loses nothing, so both ways
    // start from the same pixels.
    MemoryPicture ramp(area.width, area.height);
    std::vector<QRgb> pixels;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // Grows to the right and, half as fast, downwards. At 384 x 250 the highest value is
            // 507 * 255 / 509 = 253, so it stays within a byte, and the product with 010101 puts
            // it into the three channels alike.
            const auto grey = static_cast<Colour>((x + y / 2) * 255 / (area.width + area.height / 2));
            ramp.setPixel(x, y, grey * 0x010101);
            pixels.push_back(grey * 0x010101);
        }
    }
    ASSERT_TRUE(ImageOf(area.width, area.height, pixels).save(QString::fromStdString(folder.file("ramp.png")), "PNG"));
    const std::string tape = folder.file("ramp.rkm");
    const Outcome outcome = RunCli({"convert", folder.file("ramp.png"), "--glyphs", "all", "--font", font, "--dither",
                                    "search", "--standard-screen", "--output", tape});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    SaveOptions options;
    options.standardScreen = true;
    const MachineFont synthetic = MachineFont::fromFile(test_support::SyntheticFontFile());
    const Screen searched = MatchFontGlyphs(ramp, options, synthetic, GlyphChoice::Search);
    // A safeguard for the test itself: if searching and matching chose the same glyphs for this
    // picture, the comparison at the end could not tell which of them the program had used.
    ASSERT_NE(searched.codes, MatchFontGlyphs(ramp, options, synthetic, GlyphChoice::Match).codes);
    Bytes screen(test_support::Mikrosha().screenLength(), '\x00');
    // The matcher returns the picture cells alone, so they are set row by row into an otherwise
    // dark screen, behind the border rows and columns.
    for (int row = 0; row < searched.rows; ++row) {
        screen.replace(static_cast<std::size_t>((test_support::Mikrosha().rowsAbovePicture + row) *
                                                    test_support::Mikrosha().screenColumns +
                                                test_support::Mikrosha().columnsLeftOfPicture),
                       static_cast<std::size_t>(searched.columns),
                       searched.codes.substr(static_cast<std::size_t>(row * searched.columns),
                                             static_cast<std::size_t>(searched.columns)));
    }
    EXPECT_TRUE(
        SameBytes(BuildTapeImage(test_support::Mikrosha().screenAddress, screen, {}, true, 0, 0), ReadFile(tape)));
}

// The preview of a file made with the font draws its glyphs, in the compressed display's rows of 8 lines too.
TEST_F(FontCommands, PreviewsDrawTheFontsGlyphs) {
    const Bytes codes = ByteString({0x2F, 0x4F});
    WriteGlyphPicture(folder.file("drawn.png"), codes, 2);
    const std::string tape = folder.file("drawn.rkm");
    // The preview needs a name of its own, as drawn.png is the picture being converted.
    const std::string preview = folder.file("drawn.png.png");
    const Outcome outcome =
        RunCli({"convert", folder.file("drawn.png"), "--glyphs", "all", "--font", font, "--standard-screen",
                "--autostart", "--compress-lines", "--output", tape, "--preview", preview});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    const QImage image(QString::fromStdString(preview));
    // The picture's first cell, 8 cells in and 3 rows of 8 lines down, at scale 2: the slash, line by line.
    std::string drawn;
    // Reads one pixel out of each 2 x 2 square that a dot becomes at scale 2; the first is at x =
    // 8 * 6 * 2 = 96 and y = 3 * 8 * 2 = 48. In the compressed display a row is just the 8 glyph
    // lines, so unlike in the drawn picture there is no empty line to skip above the glyph.
    for (int line = 0; line < kGlyphLines; ++line) {
        for (int dot = 0; dot < kCellDots; ++dot) {
            drawn += (image.pixel((8 * kCellDots + dot) * 2, (3 * 8 + line) * 2) & 0xFFFFFF) == kPreviewLitColour ? '#'
                                                                                                                  : '.';
        }
        drawn += '\n';
    }
    EXPECT_EQ(drawn, ".....#\n....#.\n....#.\n...#..\n..#...\n.#....\n.#....\n#.....\n");

    // The preview command gets the saved file and the font, and must draw what convert drew while
    // saving. Both PNG files are then held against the same rendering.
    const std::string again = folder.file("again.png");
    ASSERT_EQ(0, RunCli({"preview", tape, "--font", font, "--output", again}).exitCode);
    const FontGlyphs glyphs = test_support::SyntheticGlyphs();
    const MemoryPicture expected = RenderScreenPreview(ReadFile(tape), 2, &glyphs);
    for (const std::string& path : {preview, again}) {
        const QImage written(QString::fromStdString(path));
        ASSERT_EQ(written.size(), QSize(expected.width(), expected.height()));
        for (int y = 0; y < written.height(); ++y) {
            for (int x = 0; x < written.width(); ++x) {
                ASSERT_EQ(written.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y))
                    << path << " (" << x << ", " << y << ")";
            }
        }
    }
}

// A free-size file of glyphs that runs past FFFF is told as one of block characters is: 100 x 70 cells of a
// 600 x 700 picture, 7000 (1B58) of them.
TEST_F(FontCommands, ConvertWithAllGlyphsWarnsOfCellsPastTheEndOfMemory) {
    ASSERT_TRUE(ImageOf(600, 700, std::vector<QRgb>(600 * 700, 0xFFFFFF))
                    .save(QString::fromStdString(folder.file("white.png")), "PNG"));
    const std::string tape = folder.file("white.rkm");
    // The boundary from both sides: 7000 cells from E4A8 have their last one at E4A8 + 1B57 =
    // FFFF, and starting one address later puts it past the end.
    const struct {
        const char* address;
        std::string err;
    } cases[] = {
        {"E4A8", ""},
        {"E4A9",
         "mikropic-cli: warning: " + tape +
             ": its 7000 cells from E4A9 run past FFFF, the end of the Mikrosha's memory; a lower --address or a "
             "smaller picture keeps them within it\n"},
        {"F000",
         "mikropic-cli: warning: " + tape +
             ": its 7000 cells from F000 run past FFFF, the end of the Mikrosha's memory; a lower --address or a "
             "smaller picture keeps them within it\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.err, SaveTo(tape, {"convert", folder.file("white.png"), "--glyphs", "all", "--font", font,
                                       "--address", c.address}))
            << c.address;
    }
    EXPECT_EQ("", SaveTo(tape, {"convert", folder.file("white.png"), "--glyphs", "all", "--font", font, "--address",
                                "F000", "--quiet"}));
}

TEST_F(FontCommands, RefuseAFileThatIsNotAFont) {
    WriteBitmap(folder.file("p.bmp"), 2, 2, std::vector<std::uint32_t>(4, 0x000000));
    // A well-formed tape image, so that the preview case below can fail over its font and over
    // nothing else.
    WriteFile(folder.file("s.rkm"),
              BuildTapeImage(test_support::Mikrosha().screenAddress,
                             Bytes(test_support::Mikrosha().screenLength(), '\x17'), {}, true, 0, 0));
    WriteFile(folder.file("short.fnt"), test_support::SyntheticFontFile().substr(0, 2000));
    Bytes spoilt = test_support::SyntheticFontFile();
    // A glyph takes 8 bytes, so this is offset 136, the first line of code 11. That code is a
    // block character whose shape is known, which is how a file of the right size can still be
    // told from a font.
    spoilt[0x11 * 8] = '\xFF';
    WriteFile(folder.file("spoilt.fnt"), spoilt);
    WriteFile(folder.file("huge.fnt"), "");
    // The size is extended without writing data, so the file takes hardly any room. The shift is
    // done in uintmax_t because 1 << 32 does not fit an int of 32 bits. The size of 4294967296
    // bytes in the message has to come from the file's length.
    std::filesystem::resize_file(folder.file("huge.fnt"), std::uintmax_t{1} << 32);  // sparse, and never read
    const std::string missing = folder.file("missing.fnt");
    // The command line names the file once, first, as for every failure.
    const auto inFile = [&](const char* name) { return "mikropic-cli: " + folder.file(name) + ": "; };
    const std::string convert = folder.file("p.rkm");
    // The second case asks for the font just for the preview, without --glyphs all, and the font
    // is still checked. In the last one the font is a folder, which gives the same text as a file
    // that isn't there.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"convert", folder.file("p.bmp"), "--glyphs", "all", "--font", folder.file("short.fnt")},
         inFile("short.fnt") + "Not a Mikrosha font: it holds 2000 bytes, not 2048.\n"},
        {{"convert", folder.file("p.bmp"), "--font", folder.file("spoilt.fnt"), "--preview", folder.file("p.png")},
         inFile("spoilt.fnt") + "Not a Mikrosha font: code 0x11 does not draw its block character on line 0.\n"},
        {{"convert", folder.file("p.bmp"), "--glyphs", "all", "--font", folder.file("huge.fnt")},
         inFile("huge.fnt") + "Not a Mikrosha font: it holds 4294967296 bytes, not 2048.\n"},
        {{"convert", folder.file("p.bmp"), "--glyphs", "all", "--font", missing},
         "mikropic-cli: " + missing + ": Cannot open file " + missing + ".\n"},
        {{"preview", folder.file("s.rkm"), "--output", folder.file("s.png"), "--font", folder.path().string()},
         "mikropic-cli: " + folder.path().string() + ": Cannot open file " + folder.path().string() + ".\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(c.arguments);
        EXPECT_EQ(1, outcome.exitCode);
        EXPECT_EQ(c.err, outcome.err);
        EXPECT_EQ("", outcome.out);
    }
    // The fonts are judged before anything is saved: in the second case the tape image itself
    // could have been written without a font, and still it must not exist.
    EXPECT_FALSE(std::filesystem::exists(convert));
    EXPECT_FALSE(std::filesystem::exists(folder.file("p.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("s.png")));
}

TEST(CommandLineUsage, HelpVersionAndUsageErrors) {
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(kExitSuccess, help.exitCode);
    EXPECT_EQ(UsageText(), help.out);
    const Outcome version = RunCli({"--version"});
    EXPECT_EQ(kExitSuccess, version.exitCode);
    EXPECT_EQ(VersionText(), version.out);
    EXPECT_EQ("", version.err);
    // Usage errors end in a pointer to the help, which the errors about files do not have. The
    // picture p.bmp need not exist, since the unknown option is refused before it is looked for.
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
    EXPECT_EQ(0, ProgramExitCode("--help"));
    EXPECT_EQ(0, ProgramExitCode("--version"));
    EXPECT_EQ(0, ProgramExitCode("convert '" + folder.file("p.bmp") + "'"));
    EXPECT_EQ(1, ProgramExitCode("convert '" + folder.file("missing.bmp") + "'"));
    EXPECT_EQ(2, ProgramExitCode("convert '" + folder.file("p.bmp") + "' --address G"));
    EXPECT_EQ(2, ProgramExitCode("convert"));
    EXPECT_EQ(2, ProgramExitCode("frobnicate"));
    EXPECT_EQ(2, ProgramExitCode("convert '" + folder.file("p.bmp") + "' --autostart"));
}

}  // namespace
}  // namespace mikropic
