/*
 * Checks the machine table in both directions: from an id to its description, and from the
 * description's own words back to the id. The first test walks Machines(), so a machine added to
 * the table is covered without a change here. The literal words and paths in the later tests have
 * to follow a change of option words or extensions.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "screen/machine.h"

namespace mikropic {
namespace {

// Every machine of the table is reached by its own words: its id, its --machine word, the extensions of its
// tape images in any letter case; and its standard screen holds its picture area.
TEST(MachineTableTest, EachMachineIsReachedByItsOwnWords) {
    ASSERT_FALSE(Machines().empty());
    for (const MachineId id : Machines()) {
        const MachineDescription& machine = Machine(id);
        SCOPED_TRACE(std::string(machine.name));
        EXPECT_EQ(machine.id, id);
        EXPECT_EQ(MachineNamed(machine.optionName), id);
        EXPECT_NE(MachineOptionNames().find(machine.optionName), std::string::npos);
        EXPECT_EQ(MachineOfTapePath("picture." + std::string(machine.extension)), id);
        for (const std::string_view extension : machine.readExtensions) {
            std::string upper(extension);
            for (char& letter : upper) {
                // std::toupper is defined only for EOF and the values of an unsigned char, so a
                // negative char must be cast first.
                letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            }
            // The dot in the folder name a.b must not be taken for the start of the extension.
            EXPECT_EQ(MachineOfTapePath("a.b/picture." + upper), id);
        }
        EXPECT_GE(machine.rowsBelowPicture(), 0);
        EXPECT_GE(machine.columnsRightOfPicture(), 0);
        // The page is an index counted from 0, so it must stay below the number of pages.
        EXPECT_LT(machine.fontPageShown, machine.fontPages);
        EXPECT_LE(machine.screenEnd(), 0xFFFF);
        EXPECT_FALSE(machine.startText.empty());
    }
    EXPECT_EQ(Machine(kDefaultMachine).id, kDefaultMachine);
}

TEST(MachineTableTest, AnIdOfNoMachineIsAnError) {
    // This works only while no machine has the id 99.
    const auto unknown = static_cast<MachineId>(99);
    try {
        Machine(unknown);
        ADD_FAILURE() << "an unknown id gave a machine";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "No machine has the id 99");
    }
}

TEST(MachineNamedTest, KnowsOnlyTheMachinesOptionWords) {
    EXPECT_EQ(MachineOptionNames(), "mikrosha or radio86");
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
