/*
 * Checks convert when it is given a project file instead of a picture. The fixture puts one grey
 * picture into a subfolder, and the tests write project texts beside that subfolder, so the
 * relative picture line has to be resolved from the project's own folder. Commands go through
 * RunCli, whose exit code, output texts and files are compared. The first test takes its expected
 * bytes from a plain command-line conversion, which therefore has to run before the project's.
 */
#include "cli/cli_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/error.h"
#include "editing/project_file.h"
#include "editing/tape_screen.h"
#include "support/bytes_matchers.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

using namespace test_support;

// A picture of grey steps, which a dither turns into a field of dots.
std::vector<std::uint32_t> steps(int width, int height) {
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The division scales the column to 0..254 and the mask keeps the upper four bits,
            // which makes flat steps; multiplying by 0x010101 copies the byte into the three
            // colour channels. At width 200, x = 100 gives 127, masked to 0x70, so the pixel is
            // 0x707070.
            colours.push_back(static_cast<std::uint32_t>((x * 255 / width) & 0xF0) * 0x010101);
        }
    }
    return colours;
}

class ProjectCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(Utf8Path(folder.file("фото")));
        WriteBitmap(picture, 200, 120, steps(200, 120));
    }

    // Writes a project beside the pictures' folder and returns its path.
    std::string writeProject(const std::string& text, const std::string& name = "работа.mikropic") {
        const std::string path = folder.file(name);
        WriteFile(path, text);
        return path;
    }

    // Has to stay above picture, whose initialiser calls folder.file: members are initialised in
    // the order of declaration.
    TemporaryFolder folder;
    std::string picture = folder.file("фото/снимок.bmp");
};

// The same strings serve as command-line arguments and as the project's options, hence the
// one-piece --name=value form.
const std::vector<std::string> kOptions = {"--standard-screen", "--autostart",           "--resize=fit",
                                           "--dither=atkinson", "--caption=ПРИВЕТ, МИР", "--text=0,0,MIKROSHA"};

// The project's picture converted with its options makes what the command line makes with them, and the project's
// cells lie over that; the file goes beside the project.
TEST_F(ProjectCommand, MakesWhatTheOptionsMakeWithTheCellsOverIt) {
    std::vector<std::string> arguments = {"convert", picture, "--output", folder.file("options.rkm")};
    arguments.insert(arguments.end(), kOptions.begin(), kOptions.end());
    ASSERT_EQ(RunCli(arguments).exitCode, kExitSuccess);
    // A cell is column, row and code; {77, 29} is the last cell of the 78 x 30 screen, so the far
    // corner is covered too.
    const std::vector<CellEdit> cells = {{{12, 28}, 0x17}, {{77, 29}, 0x2A}};
    const Bytes expected = EditedTapeImage(ReadFile(folder.file("options.rkm")), MachineId::Mikrosha, cells);

    const std::string project = writeProject(ProjectText({"фото/снимок.bmp", kOptions, cells}));
    const Outcome outcome = RunCli({"convert", project});
    EXPECT_EQ(outcome.exitCode, kExitSuccess) << outcome.err;
    EXPECT_EQ(outcome.out, Saved(folder.file("работа.rkm")));
    EXPECT_TRUE(SameBytes(expected, ReadFile(folder.file("работа.rkm"))));

    ASSERT_EQ(SaveTo(folder.file("elsewhere.rkm"), {"convert", project, "--quiet"}), "");
    EXPECT_TRUE(SameBytes(expected, ReadFile(folder.file("elsewhere.rkm"))));
}

TEST_F(ProjectCommand, FaultsOfAProjectNameItAndTheLine) {
    struct FaultCase {
        const char* name;
        std::string text;
        std::string error;
    };
    // The name is fixed because the expected errors quote it; each case overwrites the same file.
    const std::string project = folder.file("работа.mikropic");
    const FaultCase cases[] = {
        {"not a project", "picture: a.bmp\n",
         project + ": line 1: not a mikropic project: the first line is not \"mikropic project 1\""},
        // A cell is checked against the screen the picture makes.
        {"bad cell", "mikropic project 1\npicture: фото/снимок.bmp\noption: --standard-screen\ncell: 80,0 17\n",
         folder.file("фото/снимок.bmp") + ": cell 80,0 is outside the 78 x 30 screen"},
        {"bad option", "mikropic project 1\npicture: фото/снимок.bmp\noption: --border=red\n",
         project + ": --border takes black or white, not 'red'"},
        {"caption without the standard screen", "mikropic project 1\npicture: фото/снимок.bmp\noption: --caption=A\n",
         project + ": --caption needs --standard-screen"},
        {"the command line's own", "mikropic project 1\npicture: фото/снимок.bmp\noption: --output=x.rkm\n",
         project + ": --output is the command line's own option, which a project does not hold"},
        {"missing picture", "mikropic project 1\npicture: нет.bmp\n",
         folder.file("нет.bmp") + ": Cannot open file " + folder.file("нет.bmp")},
    };
    for (const FaultCase& fault : cases) {
        writeProject(fault.text);
        const Outcome outcome = RunCli({"convert", project});
        // A bad option inside a project gives the failure code, while an option typed beside the
        // project gives the usage code.
        EXPECT_EQ(outcome.exitCode, kExitFailure) << fault.name;
        EXPECT_EQ(outcome.err, "mikropic-cli: " + WithFullStop(fault.error) + "\n") << fault.name;
        // This is where the result goes by default, and a refused project must leave nothing
        // there.
        EXPECT_FALSE(std::filesystem::exists(Utf8Path(folder.file("работа.rkm")))) << fault.name;
    }
}

TEST_F(ProjectCommand, TakesOnlyTheCommandLinesOwnOptionsBesideIt) {
    const std::string project = writeProject("mikropic project 1\npicture: фото/снимок.bmp\n");
    const Outcome outcome = RunCli({"convert", project, "--standard-screen"});
    EXPECT_EQ(outcome.exitCode, kExitUsage);
    // The comparison stops at the first line break, so whatever follows the first line is left
    // open.
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
              "mikropic-cli: convert PROJECT takes the conversion's options from the project, not --standard-screen");
}

TEST_F(ProjectCommand, TextThatLeavesTheScreenIsRefusedNamingThePicture) {
    // The 200 x 120 picture makes 100 x 60 cells. Seven letters from column 95 would take columns
    // 95 to 101, and the last one is 99.
    const Outcome outcome = RunCli({"convert", picture, "--text=95,0,ABCDEFG", "--output", folder.file("a.rkm")});
    EXPECT_EQ(outcome.exitCode, kExitFailure);
    EXPECT_EQ(outcome.err,
              "mikropic-cli: " + picture + ": --text 95,0: 7 letters do not fit the 100 x 60 screen there.\n");
    // A letter the machine lacks gives the usage code, while text that does not fit the picture's
    // screen gives the failure code.
    const Outcome letter = RunCli({"convert", picture, "--standard-screen", "--caption", "Ёлка"});
    EXPECT_EQ(letter.exitCode, kExitUsage);
    EXPECT_EQ(letter.err.substr(0, letter.err.find('\n')), "mikropic-cli: --caption: the machine has no letter 'Ё'");
}

}  // namespace
}  // namespace mikropic
