/*
 * Checks the display programs for both tape signals by listing the bytes in which they differ from
 * the built ones: none for the standard signal, one for the inverted.
 */
#include "tools/tape_polarity.h"

#include <gtest/gtest.h>

namespace mikropic {
namespace {

// Lists every offset where two images differ, as "offset: expected actual".
std::string differences(const Bytes& expected, const Bytes& actual) {
    std::string list;
    // Runs to the longer length, so surplus bytes at the end are listed too.
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        // Past the end of an image the value is -1, which no byte can equal: a surplus third byte
        // 5 in actual gives "2: -1 5".
        const int want = i < expected.size() ? static_cast<unsigned char>(expected[i]) : -1;
        const int got = i < actual.size() ? static_cast<unsigned char>(actual[i]) : -1;
        if (want != got) {
            list += std::to_string(i) + ": " + std::to_string(want) + " " + std::to_string(got) + "\n";
        }
    }
    return list;
}

TEST(DisplayProgramsForTest, StandardSignalGivesTheImagesTheConverterWrites) {
    const DisplayPrograms standard = DisplayProgramsFor(TapeSignal::Standard);
    const DisplayPrograms built = BuildDisplayPrograms();
    EXPECT_EQ(differences(built.PlainDisplayProgram, standard.PlainDisplayProgram), "");
    EXPECT_EQ(differences(built.CompressedDisplayProgram, standard.CompressedDisplayProgram), "");
}

TEST(DisplayProgramsForTest, InvertedSignalChangesOnlyThePolarityFlagTo00) {
    const DisplayPrograms inverted = DisplayProgramsFor(TapeSignal::Inverted);
    const DisplayPrograms built = BuildDisplayPrograms();
    // Offset 46 is 762E; the built images carry 0xFF (255) there.
    EXPECT_EQ(differences(built.PlainDisplayProgram, inverted.PlainDisplayProgram), "46: 255 0\n");
    // Comparing the whole list also proves that no other byte changed and that the length stayed
    // the same.
    EXPECT_EQ(differences(built.CompressedDisplayProgram, inverted.CompressedDisplayProgram), "46: 255 0\n");
}

}  // namespace
}  // namespace mikropic
