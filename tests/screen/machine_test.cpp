#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/error.h"
#include "screen/machine.h"
#include "screen/screen_layout.h"

namespace mikropic {
namespace {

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
    std::int32_t screenAddress;
    int columnsLeftOfPicture;
};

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
    EXPECT_EQ(MachineNamed(expected.optionName), expected.id);
    EXPECT_FALSE(machine.startText.empty());
}

// Every machine of the family shows 78 × 30 codes with the 64 × 25 picture cells from row 3; where the screen
// lies and the column the monitor's text window begins at differ.
TEST_P(MachineDescriptionTest, HasItsScreen) {
    const MachineDescription& machine = Machine(GetParam().id);
    EXPECT_EQ(machine.screenAddress, GetParam().screenAddress);
    EXPECT_EQ(machine.columnsLeftOfPicture, GetParam().columnsLeftOfPicture);
    EXPECT_EQ(machine.screenColumns, 78);
    EXPECT_EQ(machine.screenRows, 30);
    EXPECT_EQ(machine.rowsAbovePicture, 3);
    EXPECT_EQ(machine.pictureColumns, 64);
    EXPECT_EQ(machine.pictureRows, 25);
    EXPECT_EQ(machine.screenColumns * machine.screenRows, kStandardScreenLength);
    EXPECT_EQ(2 * machine.pictureColumns, kStandardPictureWidth);
    EXPECT_EQ(2 * machine.pictureRows, kStandardPictureHeight);
    EXPECT_EQ(machine.rowsAbovePicture, kRowsAbovePicture);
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
                                                           DisplayProgramSet::Mikrosha,
                                                           0x76D0,
                                                           8},
                                           DescriptionCase{MachineId::Radio86,
                                                           "radio86",
                                                           "Radio-86RK",
                                                           "Радио-86РК",
                                                           1,
                                                           TapeFormat::Radio86,
                                                           "rk",
                                                           {"rk", "rkr"},
                                                           2200,
                                                           DisplayProgramSet::LoaderReturn,
                                                           0x76D0,
                                                           8},
                                           DescriptionCase{MachineId::Apogee,
                                                           "apogee",
                                                           "Apogey BK-01",
                                                           "Апогей БК-01",
                                                           2,
                                                           TapeFormat::Radio86,
                                                           "rka",
                                                           {"rka"},
                                                           2200,
                                                           DisplayProgramSet::LoaderReturn,
                                                           0xE1D0,
                                                           8},
                                           DescriptionCase{MachineId::Partner,
                                                           "partner",
                                                           "Partner 01.01",
                                                           "Партнёр 01.01",
                                                           8,
                                                           TapeFormat::Radio86,
                                                           "rkp",
                                                           {"rkp"},
                                                           2200,
                                                           DisplayProgramSet::LoaderReturn,
                                                           0x76D0,
                                                           3}),
                         [](const ::testing::TestParamInfo<DescriptionCase>& info) {
                             return std::string(Machine(info.param.id).optionName);
                         });

TEST(MachineTest, AnIdThatNamesNoMachineIsAnError) {
    EXPECT_THROW(Machine(static_cast<MachineId>(99)), Error);
}

TEST(MachineNamedTest, KnowsOnlyTheMachinesOptionWords) {
    EXPECT_EQ(MachineOptionNames(), "mikrosha, radio86, apogee or partner");
    for (const char* word : {"", "Mikrosha", "radio-86", "radio86 ", "rk"}) {
        EXPECT_EQ(MachineNamed(word), std::nullopt) << "'" << word << "'";
    }
}

TEST(MachineOfTapePathTest, TellsTheMachineByTheExtension) {
    const struct {
        const char* path;
        std::optional<MachineId> machine;
    } cases[] = {
        {"picture.rkm", MachineId::Mikrosha},
        {"PICTURE.RKM", MachineId::Mikrosha},
        {"picture.rk", MachineId::Radio86},
        {"a/b.c/picture.Rk", MachineId::Radio86},
        {"picture.rkr", MachineId::Radio86},
        {"picture.rka", MachineId::Apogee},
        {"picture.RKP", MachineId::Partner},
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
