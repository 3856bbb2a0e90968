/*
 * Checks the descriptions of the machines against literal values and tries the two ways of finding
 * a machine, by its option word and by a tape file's extension. The parameterised tests run once
 * for each DescriptionCase listed in the instantiation; one compares the whole case, the other
 * takes only its id and checks the screen's geometry. The lookups have tests of their own, which
 * mostly feed them words and paths that must find nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "screen/machine.h"
#include "screen/screen_layout.h"

namespace mikropic {
namespace {

// The instantiation below fills this by position, so a field added or moved here has to be added
// or moved in both entries there. The extensions are views of string literals, which outlive the
// tests.
struct DescriptionCase {
    MachineId id;
    std::string optionName;
    std::string name;
    std::string windowName;
    int fontPages;
    TapeFormat tapeFormat;
    std::string extension;
    std::vector<std::string_view> readExtensions;
    int tapeHalfBitsPerSecond;
    DisplayProgramSet displayPrograms;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside
// DescriptionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DescriptionCase& c, std::ostream* out) {
    *out << c.name;
}

class MachineDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

// What is known of each machine, written out here from the machines themselves rather than from the code.
TEST_P(MachineDescriptionTest, DescribesTheMachine) {
    const DescriptionCase& expected = GetParam();
    const MachineDescription& machine = Machine(expected.id);
    EXPECT_EQ(machine.id, expected.id);
    EXPECT_EQ(machine.optionName, expected.optionName);
    EXPECT_EQ(machine.name, expected.name);
    EXPECT_EQ(machine.windowName, expected.windowName);
    EXPECT_EQ(machine.fontPages, expected.fontPages);
    EXPECT_EQ(machine.tapeFormat, expected.tapeFormat);
    EXPECT_EQ(machine.extension, expected.extension);
    EXPECT_EQ(machine.readExtensions, expected.readExtensions);
    EXPECT_EQ(machine.tapeHalfBitsPerSecond, expected.tapeHalfBitsPerSecond);
    EXPECT_EQ(machine.displayPrograms, expected.displayPrograms);
    // The option word has to lead back to the same machine. An empty result compares unequal to an
    // id, so an unknown word fails here without being dereferenced.
    EXPECT_EQ(MachineNamed(expected.optionName), expected.id);
    // Only the presence of the text is required, so its wording can change without touching this
    // test.
    EXPECT_FALSE(machine.startText.empty());
}

// The screen code (the standard screen's fit, the encoder, the preview) is written for one screen: every
// machine of the family must have it, 78 × 30 codes from 76D0 with the 64 × 25 picture cells at row 3,
// column 8.
TEST_P(MachineDescriptionTest, HasTheScreenTheScreenCodeDraws) {
    const MachineDescription& machine = Machine(GetParam().id);
    EXPECT_EQ(machine.screenAddress, 0x76D0);
    EXPECT_EQ(machine.screenColumns, 78);
    EXPECT_EQ(machine.screenRows, 30);
    EXPECT_EQ(machine.rowsAbovePicture, 3);
    EXPECT_EQ(machine.columnsLeftOfPicture, 8);
    EXPECT_EQ(machine.pictureColumns, 64);
    EXPECT_EQ(machine.pictureRows, 25);
    // The literals above fix the description, and from here on the same values are tied to the
    // constants of the screen code: 78 × 30 is 2340 codes, and 64 × 25 cells of 2 × 2 pixels make
    // 128 × 50. A change on one side alone fails.
    EXPECT_EQ(machine.screenAddress, kStandardScreenAddress);
    EXPECT_EQ(machine.screenColumns * machine.screenRows, kStandardScreenLength);
    EXPECT_EQ(2 * machine.pictureColumns, kStandardPictureWidth);
    EXPECT_EQ(2 * machine.pictureRows, kStandardPictureHeight);
    EXPECT_EQ(machine.rowsAbovePicture, kRowsAbovePicture);
    EXPECT_EQ(machine.columnsLeftOfPicture, kColumnsLeftOfPicture);
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineDescriptionTest,
                         ::testing::Values(DescriptionCase{MachineId::Mikrosha,
                                                           "mikrosha",
                                                           "Mikrosha",
                                                           "Микроша",
                                                           2,
                                                           TapeFormat::Mikrosha,
                                                           "rkm",
                                                           {"rkm"},
                                                           2000,
                                                           DisplayProgramSet::Mikrosha},
                                           DescriptionCase{MachineId::Radio86,
                                                           "radio86",
                                                           "Radio-86RK",
                                                           "Радио-86РК",
                                                           1,
                                                           TapeFormat::Radio86,
                                                           "rk",
                                                           {"rk", "rkr"},
                                                           2200,
                                                           DisplayProgramSet::Radio86}),
                         [](const ::testing::TestParamInfo<DescriptionCase>& info) {
                             // Test names may not hold a hyphen, so "Radio-86RK" can't be used
                             // directly. Everything but Mikrosha becomes Radio86 here; a third
                             // entry needs its own name, since names within a suite must differ.
                             return info.param.name == "Mikrosha" ? "Mikrosha" : "Radio86";
                         });

TEST(MachineNamedTest, KnowsOnlyTheMachinesOptionWords) {
    EXPECT_EQ(MachineOptionNames(), "mikrosha or radio86");
    // The word must match exactly: a capital, a hyphen, a trailing space or the tape extension in
    // its place finds no machine, and neither does an empty word.
    for (const char* word : {"", "Mikrosha", "radio-86", "radio86 ", "rk"}) {
        EXPECT_EQ(MachineNamed(word), std::nullopt) << "'" << word << "'";
    }
}

TEST(MachineOfTapePathTest, TellsTheMachineByTheExtension) {
    // Case is ignored, and only what follows the last dot of the file name counts:
    // "picture.rk.bmp" ends in bmp, and the dot in "folder.rk/picture" belongs to the folder, with
    // either kind of slash. The whole extension must match, so "rks" isn't taken for "rk".
    const struct {
        const char* path;
        std::optional<MachineId> machine;
    } cases[] = {
        {"picture.rkm", MachineId::Mikrosha},
        {"PICTURE.RKM", MachineId::Mikrosha},
        {"picture.rk", MachineId::Radio86},
        {"a/b.c/picture.Rk", MachineId::Radio86},
        {"picture.rkr", MachineId::Radio86},
        {"picture.rk.bmp", std::nullopt},
        {"folder.rk/picture", std::nullopt},
        {"folder.rk\\picture", std::nullopt},
        {"picture", std::nullopt},
        {"picture.", std::nullopt},
        {"picture.rks", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MachineOfTapePath(c.path), c.machine) << c.path;
    }
}

}  // namespace
}  // namespace mikropic
