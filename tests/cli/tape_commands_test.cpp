/*
 * Runs preview, inspect and tape on tape images built in memory, in the Mikrosha's format and the
 * Radio-86RK's, plus convert where it might overwrite a file it uses. A test writes the image to a
 * temporary folder, calls RunCli and compares the exit code, both output texts and the file
 * produced. Expected results come from library functions called directly, and also from literal
 * report texts and sizes worked out by hand, so the commands are not compared with the library
 * alone. The last test goes through ProgramExitCode and looks at exit codes only.
 */
#include <gtest/gtest.h>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bmp/bmp_writer.h"
#include "cli/cli.h"
#include "cli/cli_runner.h"
#include "screen/screen_fit.h"
#include "support/bytes_matchers.h"
#include "support/machines.h"
#include "support/temporary_folder.h"
#include "tape/display_programs.h"
#include "tape/radio86_tape.h"
#include "tape/screen_preview.h"
#include "tape/tape_audio.h"
#include "tape/tape_image.h"
#include "tape/tape_inspect.h"
#include "tape/tape_report.h"

namespace mikropic {
namespace {

using namespace test_support;

// A standard-screen tape image with every code of the screen 0x17 but two.
Bytes StandardTapeImage() {
    // One byte a cell, 78 x 30 = 2340 of them, in row order. The first two differ from the rest so
    // that a test can tell neighbouring cells apart.
    Bytes screen(test_support::Mikrosha().screenLength(), '\x17');
    screen[0] = 0x05;
    screen[1] = 0x41;
    // The empty argument stands where a display program would go. The file is then 2346 bytes: a
    // 4-byte header, 2340 cells and 2 closing bytes.
    return BuildTapeImage(test_support::Mikrosha().screenAddress, screen, {}, true, 0, 0);
}

// A free-size tape image of one column of full blocks.
Bytes ColumnTapeImage(std::int32_t address, int rows) {
    // A free-size file is 8 bytes longer than its cells: 4 of header and 4 at the end, which
    // include the grid size. The grid is 1 wide and rows high, so the number of bytes and the
    // number of rows must agree.
    return BuildTapeImage(address, Bytes(static_cast<std::size_t>(rows), '\x17'), {}, false, 1, rows);
}

class TapeCommands : public ::testing::Test {
  protected:
    TemporaryFolder folder;
};

TEST_F(TapeCommands, PreviewDrawsTheScreenAtTheScale) {
    WriteFile(folder.file("s.rkm"), StandardTapeImage());
    const std::string png = folder.file("s.png");
    const Outcome outcome = RunCli({"preview", folder.file("s.rkm"), "--output", png, "--scale", "3"});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    EXPECT_EQ(Saved(png), outcome.out);
    const QImage image(QString::fromStdString(png));
    // A cell is 6 x 10 dots, so scale 3 gives 78 * 6 * 3 = 1404 by 30 * 10 * 3 = 900.
    EXPECT_EQ(image.size(), QSize(1404, 900));
    // Cell 0 is 0x05: its top-left quarter starts on line 1 (pixels from 3), its top-right is dark; cell 1 is
    // a letter's grey outline.
    EXPECT_EQ(image.pixel(0, 2) & 0xFFFFFF, kPreviewDarkColour);
    EXPECT_EQ(image.pixel(0, 3) & 0xFFFFFF, kPreviewLitColour);
    // Pixel 9 is dot 3, the first of the right half of the 6-dot cell.
    EXPECT_EQ(image.pixel(9, 3) & 0xFFFFFF, kPreviewDarkColour);
    // Pixel 18 = 6 * 3 is the first dot of cell 1.
    EXPECT_EQ(image.pixel(18, 3) & 0xFFFFFF, kPreviewOutlineColour);
}

TEST_F(TapeCommands, InspectPrintsTheReport) {
    WriteFile(folder.file("s.rkm"), StandardTapeImage());
    const Outcome outcome = RunCli({"inspect", folder.file("s.rkm")});
    EXPECT_EQ(0, outcome.exitCode);
    // The report is checked against the library and then against literal text, so a change of
    // wording in the library shows up here as well. 7FF3 - 76D0 + 1 is 2340, the number of data
    // bytes.
    EXPECT_EQ(InspectionReport(InspectTapeImage(StandardTapeImage())), outcome.out);
    EXPECT_EQ(
        "layout: standard screen\nstart address: 76D0\nend address: 7FF3\ndata bytes: 2340\ngrid: 78 x 30 cells\n"
        "consistent: yes\n",
        outcome.out);
    EXPECT_EQ("", outcome.err);
}

TEST_F(TapeCommands, FailuresOfTheToolCommandsGoToStandardError) {
    // The header survives the cut, so the error can still name the range 76D0 to 7FF3 and the 2348
    // bytes it would need: 2340 cells and 8 more.
    WriteFile(folder.file("cut.rkm"), StandardTapeImage().substr(0, 100));
    WriteFile(folder.file("s.rkm"), StandardTapeImage());
    // Its header names the whole 64 KiB, and it carries no cell.
    WriteFile(folder.file("empty.rkm"), Bytes("\x00\x01\x00\x00\x00\x00\x00\x00", 8));
    // As many rows as there are addresses. At scale 2 the preview would be 65536 * 10 * 2 =
    // 1310720 pixels high, over the writer's limit; the next test shows that scale 1 is accepted.
    WriteFile(folder.file("tall.rkm"), ColumnTapeImage(0, 65536));
    WriteFile(folder.file("huge.rkm"), "");
    // One byte more than 256 MiB, the smallest size that is too large.
    std::filesystem::resize_file(folder.file("huge.rkm"), (std::uintmax_t{256} << 20) + 1);  // sparse, costs nothing
    const std::string missing = folder.file("missing.rkm");
    const std::string noLayout =
        "Not a Mikrosha tape image: length 100 fits no layout: free size from 76D0 to 7FF3 needs 2348 bytes, a "
        "standard screen 2346, an autostart file 2564.";
    // The path before the colon is that of the file at fault: the input when reading or decoding
    // fails, the output when writing does. An open failure repeats the path because the reason
    // names it too. In the two writing cases the input is a good file, so the error can come from
    // the output alone.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"inspect", folder.file("cut.rkm")}, folder.file("cut.rkm") + ": " + noLayout},
        {{"preview", folder.file("cut.rkm"), "--output", folder.file("cut.png")},
         folder.file("cut.rkm") + ": " + noLayout},
        {{"tape", folder.file("cut.rkm"), "--output", folder.file("cut.wav")},
         folder.file("cut.rkm") + ": " + noLayout},
        {{"inspect", folder.file("empty.rkm")},
         folder.file("empty.rkm") +
             ": Not a Mikrosha tape image: length 8 fits no layout: free size from 0001 to 0000 needs 65544 bytes, "
             "a standard screen 2346, an autostart file 2564."},
        {{"tape", folder.file("empty.rkm"), "--output", folder.file("empty.wav")},
         folder.file("empty.rkm") +
             ": Not a Mikrosha tape image: length 8 fits no layout: free size from 0001 to 0000 needs 65544 bytes, "
             "a standard screen 2346, an autostart file 2564."},
        {{"preview", folder.file("tall.rkm"), "--output", folder.file("tall.png"), "--scale", "2"},
         folder.file("tall.rkm") +
             ": The preview would be 12 x 1310720 pixels, more than 1000000 on a side, the most the PNG writer "
             "takes; choose a smaller scale."},
        {{"inspect", missing}, missing + ": Cannot open file " + missing + "."},
        {{"inspect", folder.file("huge.rkm")},
         folder.file("huge.rkm") + ": The file is larger than 256 MiB, too large for a tape image."},
        {{"tape", missing, "--output", folder.file("m.wav")}, missing + ": Cannot open file " + missing + "."},
        {{"inspect", folder.path().string()},
         folder.path().string() + ": Cannot open file " + folder.path().string() + "."},
        {{"tape", folder.file("s.rkm"), "--output", folder.file("no/s.wav")},
         folder.file("no/s.wav") + ": Invalid filename."},
        {{"preview", folder.file("s.rkm"), "--output", folder.path().string()},
         folder.path().string() + ": File access denied."},
    };
    for (const auto& c : cases) {
        // Standard output has to stay empty, so that a script reading it does not take an error
        // for a result.
        const Outcome outcome = RunCli(c.arguments);
        EXPECT_EQ(1, outcome.exitCode) << c.arguments[0];
        EXPECT_EQ("mikropic-cli: " + c.err + "\n", outcome.err);
        EXPECT_EQ("", outcome.out);
    }
    // The input has to be accepted before the output is created; otherwise a refused file would
    // leave an empty or partial picture or sound behind.
    EXPECT_FALSE(std::filesystem::exists(folder.file("cut.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("cut.wav")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("empty.wav")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("tall.png")));
}

// A column as tall as the PNG writer takes at scale 2, and the whole 64 KiB of cells at scale 1.
TEST_F(TapeCommands, PreviewsATallColumnUpToThePngWritersSide) {
    // The height is rows * 10 * scale: 50000 * 10 * 2 is exactly the limit of 1000000, and 65536 *
    // 10 * 1 is 655360. The width is 6 * scale.
    const struct {
        int rows;
        const char* scale;
        QSize size;
    } cases[] = {
        {50000, "2", QSize(12, 1000000)},
        {65536, "1", QSize(6, 655360)},
    };
    for (const auto& c : cases) {
        WriteFile(folder.file("column.rkm"), ColumnTapeImage(0, c.rows));
        const std::string png = folder.file("column.png");
        const Outcome outcome = RunCli({"preview", folder.file("column.rkm"), "--output", png, "--scale", c.scale});
        ASSERT_EQ(0, outcome.exitCode) << outcome.err;
        EXPECT_EQ("", outcome.err);
        EXPECT_EQ(QImage(QString::fromStdString(png)).size(), c.size) << c.rows;
    }
}

// A file whose cells run past FFFF, as convert writes it with a warning, is inspected as not consistent, and
// still previewed and played: the loader reads all of it, wrapping round to 0000.
TEST_F(TapeCommands, InspectWarnsOfAFileRunningPastFFFFThatStillPlays) {
    // 32 cells from FFE1 end at FFE1 + 1F = 10000, which is 0000 in sixteen bits. One row fewer
    // would end at FFFF and not wrap.
    const Bytes image = ColumnTapeImage(0xFFE1, 32);
    WriteFile(folder.file("w.rkm"), image);
    const Outcome inspected = RunCli({"inspect", folder.file("w.rkm")});
    // Being inconsistent is a finding, not a failure: the exit code stays 0 and the warning is
    // part of the report on standard output.
    EXPECT_EQ(0, inspected.exitCode);
    EXPECT_EQ(
        "layout: free size\nstart address: FFE1\nend address: 0000\ndata bytes: 32\n"
        "grid: 1 x 32 cells (grid-size bytes 01 20)\n"
        "warning: the 32 cells from FFE1 run past FFFF, the end of the Mikrosha's memory: the header's range wraps "
        "round to 0000\nconsistent: no\n",
        inspected.out);
    const std::string wav = folder.file("w.wav");
    ASSERT_EQ(0, RunCli({"tape", folder.file("w.rkm"), "--output", wav}).exitCode);
    // The sound has to cover the whole image, wrapped cells included, just as the library makes it
    // from the same bytes.
    EXPECT_TRUE(SameBytes(TapeAudioWav(image), ReadFile(wav)));
    ASSERT_EQ(0, RunCli({"preview", folder.file("w.rkm"), "--output", folder.file("w.png")}).exitCode);
}

// Writing the preview or the sound over the file being read would destroy the user's file.
TEST_F(TapeCommands, NeverWritesOverTheFileBeingRead) {
    const std::string tape = folder.file("s.rkm");
    WriteFile(tape, StandardTapeImage());
    // The link gives the tape a second name, which a comparison of path texts would not recognise
    // as the same file.
    std::filesystem::create_symlink(tape, folder.file("link.rkm"));
    WriteBitmap(folder.file("p.bmp"), 2, 2, std::vector<std::uint32_t>(4, 0x000000));
    // The output is the input under the same name, a ./ spelling or a link; then convert's preview
    // is its own output, and last its own picture. The error quotes the path as it was typed, not
    // the file it leads to.
    const struct {
        std::vector<std::string> arguments;
        std::string path;
    } cases[] = {
        {{"preview", tape, "--output", tape}, tape},
        {{"tape", tape, "--output", folder.file("./s.rkm")}, folder.file("./s.rkm")},
        {{"tape", tape, "--output", folder.file("link.rkm")}, folder.file("link.rkm")},
        {{"convert", folder.file("p.bmp"), "--output", folder.file("p.rkm"), "--preview", folder.file("p.rkm")},
         folder.file("p.rkm")},
        {{"convert", folder.file("p.bmp"), "--preview", folder.file("p.bmp")}, folder.file("p.bmp")},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(c.arguments);
        EXPECT_EQ(1, outcome.exitCode);
        EXPECT_EQ("mikropic-cli: " + c.path + ": Cannot write over the file being read (" + c.path + ")\n",
                  outcome.err);
        EXPECT_EQ("", outcome.out);
    }
    // The exit code alone would not show that the tape was left whole, so its bytes are compared
    // as well.
    EXPECT_TRUE(SameBytes(StandardTapeImage(), ReadFile(tape)));
    // Here the clash is between two outputs, so convert has to notice it before it writes the
    // first of them.
    EXPECT_FALSE(std::filesystem::exists(folder.file("p.rkm")));
}

TEST_F(TapeCommands, TapeWritesTheAudioOfTheWholeFile) {
    WriteFile(folder.file("s.rkm"), StandardTapeImage());
    const std::string wav = folder.file("s.wav");
    // At 48000 samples a second, 48 samples a bit make 1000 bits a second. The sound is 2603 * 8 *
    // 48 = 999552 samples, with 24000 of silence on either side; at two bytes a sample and 44
    // bytes of WAV header the file is 2095148 bytes.
    const Outcome outcome = RunCli({"tape", folder.file("s.rkm"), "--output", wav, "--rate", "48000"});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    EXPECT_EQ(Saved(wav), outcome.out);
    // 256 + 1 + 2346 bytes of 8 bits, 48 samples a bit, behind and before half a second of silence.
    EXPECT_EQ(ReadFile(wav).size(), 44u + 2 * (24000 + (256 + 1 + 2346) * 8 * 48 + 24000));
    EXPECT_TRUE(SameBytes(TapeAudioWav(StandardTapeImage(), {48000, false}), ReadFile(wav)));
    // Without --rate the sound is made at 44100 Hz, which the expected options spell out.
    ASSERT_EQ(0, RunCli({"tape", folder.file("s.rkm"), "--output", wav, "--invert"}).exitCode);
    EXPECT_TRUE(SameBytes(TapeAudioWav(StandardTapeImage(), {44100, true}), ReadFile(wav)));
}

// The Radio-86RK's standard screen: the same cells as StandardTapeImage's in its own format.
Bytes Radio86TapeImage() {
    // The Mikrosha's header and closing bytes are cut off first, since this format has its own:
    // 2340 cells become a file of 2349 bytes, not 2346.
    return BuildRadio86TapeImage(test_support::Mikrosha().screenAddress,
                                 StandardTapeImage().substr(kHeaderLength, test_support::Mikrosha().screenLength()));
}

std::string FourHexDigits(unsigned value) {
    char text[8];
    // Pads with zeros and uses capitals, as the reports do: 0x1F becomes 001F. Callers pass
    // sixteen-bit values, whose four digits and closing zero fit the buffer.
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// A .rk file (or any file with --machine radio86) is read in the Radio-86RK's format by every tool: inspected
// with its checksum, previewed as the Mikrosha's screen of the same cells, played at its monitor's speed.
TEST_F(TapeCommands, ReadTheRadio86FormatByTheExtensionOrTheMachine) {
    WriteFile(folder.file("s.rk"), Radio86TapeImage());
    WriteFile(folder.file("s.bin"), Radio86TapeImage());
    WriteFile(folder.file("s.rkm"), StandardTapeImage());
    // The checksum is worked out here from the cells alone, without the header or the bytes after
    // the data, and the file has to agree with it.
    const std::string report =
        "machine: Radio-86RK\nlayout: standard screen\nstart address: 76D0\nend address: 7FF3\n"
        "data bytes: 2340\ngrid: 78 x 30 cells\nchecksum: " +
        FourHexDigits(
            Radio86Checksum(Radio86TapeImage().substr(kHeaderLength, test_support::Mikrosha().screenLength()))) +
        " (matches the data)\nconsistent: yes\n";
    // The same bytes are read once by the .rk extension and once by --machine, because .bin does
    // not name a format; both have to give the same report.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"inspect", folder.file("s.rk")},
          std::vector<std::string>{"inspect", folder.file("s.bin"), "--machine", "radio86"}}) {
        const Outcome outcome = RunCli(arguments);
        EXPECT_EQ(0, outcome.exitCode) << outcome.err;
        EXPECT_EQ(report, outcome.out);
    }

    ASSERT_EQ(0, RunCli({"preview", folder.file("s.rk"), "--output", folder.file("r.png")}).exitCode);
    ASSERT_EQ(0, RunCli({"preview", folder.file("s.rkm"), "--output", folder.file("m.png")}).exitCode);
    // Comparing whole PNG files works because the cells are the same and the picture carries
    // nothing of the format it was read from.
    EXPECT_TRUE(SameBytes(ReadFile(folder.file("m.png")), ReadFile(folder.file("r.png"))));

    const std::string wav = folder.file("s.wav");
    const Outcome outcome = RunCli({"tape", folder.file("s.rk"), "--output", wav});
    ASSERT_EQ(0, outcome.exitCode) << outcome.err;
    EXPECT_TRUE(SameBytes(TapeAudioWav(Radio86TapeImage(), {44100, false, MachineId::Radio86}), ReadFile(wav)));
    // 256 + 1 + 2349 bytes of 8 bits, 40 samples a bit at 44000 Hz, behind and before half a second of silence.
    ASSERT_EQ(0, RunCli({"tape", folder.file("s.rk"), "--output", wav, "--rate", "44000"}).exitCode);
    // 44000 / 40 is 1100 bits a second, against the Mikrosha's 1000. The rate of 44000 is chosen
    // so that a bit is a whole number of samples; the file comes to 44 + 2 * 877920 = 1755884
    // bytes.
    EXPECT_EQ(ReadFile(wav).size(), 44u + 2 * (22000 + (256 + 1 + 2349) * 8 * 40 + 22000));
}

// A file that does not fit the format its name or --machine gives is refused in one line, by every tool.
TEST_F(TapeCommands, RefuseARadio86FileWhoseChecksumOrRangeIsWrong) {
    Bytes badChecksum = Radio86TapeImage();
    // Adding one to the last byte changes the stored checksum whatever its value: FF wraps to 00,
    // which still differs. The data stay as they were, so the sum is the one thing wrong.
    badChecksum.back() = static_cast<char>(badChecksum.back() + 1);
    Bytes badRange = Radio86TapeImage();
    // Three bytes past the data: the file ends before the monitor's sync byte and checksum could follow it.
    badRange[3] = static_cast<char>(0xF6);
    WriteFile(folder.file("sum.rk"), badChecksum);
    WriteFile(folder.file("range.rkr"), badRange);
    WriteFile(folder.file("s.rk"), Radio86TapeImage());
    // The checksum is the last two bytes, high byte first. Each goes through unsigned char because
    // a plain char of 80 or more may be negative, and its sign bits would then spoil the high
    // half.
    const std::string stored = FourHexDigits(static_cast<std::uint16_t>(
        static_cast<unsigned char>(badChecksum.end()[-2]) << 8 | static_cast<unsigned char>(badChecksum.back())));
    const std::string sum = FourHexDigits(
        Radio86Checksum(Radio86TapeImage().substr(kHeaderLength, test_support::Mikrosha().screenLength())));
    const std::string checksumReason =
        "Not a Radio-86RK tape image: the checksum is " + stored + ", but the data sum to " + sum + ".";
    // The header now claims 7FF6 - 76D0 + 1 = 2343 data bytes, and with 8 more the file would need
    // 2351, while it has 2349.
    const std::string rangeReason =
        "Not a Radio-86RK tape image: length 2349 does not fit the range 76D0..7FF6, which needs at least 2351 bytes.";
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"inspect", folder.file("sum.rk")}, folder.file("sum.rk") + ": " + checksumReason},
        {{"preview", folder.file("sum.rk"), "--output", folder.file("sum.png")},
         folder.file("sum.rk") + ": " + checksumReason},
        {{"tape", folder.file("sum.rk"), "--output", folder.file("sum.wav")},
         folder.file("sum.rk") + ": " + checksumReason},
        {{"inspect", folder.file("range.rkr")}, folder.file("range.rkr") + ": " + rangeReason},
        {{"tape", folder.file("range.rkr"), "--output", folder.file("range.wav")},
         folder.file("range.rkr") + ": " + rangeReason},
        // A .rk file read as the Mikrosha's is in none of its layouts.
        {{"inspect", folder.file("s.rk"), "--machine", "mikrosha"},
         folder.file("s.rk") +
             ": Not a Mikrosha tape image: length 2349 fits no layout: free size from 76D0 to 7FF3 needs 2348 bytes, "
             "a standard screen 2346, an autostart file 2564."},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCli(c.arguments);
        EXPECT_EQ(1, outcome.exitCode) << c.arguments[1];
        EXPECT_EQ("mikropic-cli: " + c.err + "\n", outcome.err);
        EXPECT_EQ("", outcome.out);
    }
    // A wrong checksum is enough to refuse the file before any output is created, although its
    // length is right.
    EXPECT_FALSE(std::filesystem::exists(folder.file("sum.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("sum.wav")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("range.wav")));
}

// The exit codes of preview, inspect and tape as a shell sees them.
TEST(TapeCommandsProgram, ExitCodesReachTheShell) {
    // This test stands outside the fixture and so makes its own folder, which lives until the test
    // ends.
    TemporaryFolder folder;
    WriteFile(folder.file("s.rkm"), StandardTapeImage());
    // Two bytes are not even a whole header, so reading fails with code 1.
    WriteFile(folder.file("bad.rkm"), "\x76\xD0");
    // The single quotes keep the shell from splitting or expanding the path; the path itself must
    // hold no single quote.
    const std::string tape = "'" + folder.file("s.rkm") + "'";
    EXPECT_EQ(0, ProgramExitCode("inspect " + tape));
    EXPECT_EQ(1, ProgramExitCode("inspect '" + folder.file("bad.rkm") + "'"));
    EXPECT_EQ(0, ProgramExitCode("preview " + tape + " --output '" + folder.file("s.png") + "'"));
    // Code 2 is for a wrong command line, here a missing --output and below a rate of 100; code 1
    // is for a file that cannot be used.
    EXPECT_EQ(2, ProgramExitCode("preview " + tape));
    EXPECT_EQ(0, ProgramExitCode("tape " + tape + " --output '" + folder.file("s.wav") + "'"));
    EXPECT_EQ(2, ProgramExitCode("tape " + tape + " --output x.wav --rate 100"));
}

}  // namespace
}  // namespace mikropic
