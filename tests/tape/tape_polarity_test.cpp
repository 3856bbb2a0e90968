/*
 * Checks that DisplayProgramsFor returns the built display programs unchanged for a standard tape
 * signal and with a single byte altered for an inverted one.
 */
#include "tape/tape_polarity.h"

#include <gtest/gtest.h>

#include "support/bytes_matchers.h"

namespace mikropic {
namespace {

using testing::SameBytes;

TEST(DisplayProgramsForTest, StandardSignalGivesTheImagesTheConverterWrites) {
    const DisplayPrograms standard = DisplayProgramsFor(TapeSignal::Standard);
    const DisplayPrograms built = BuildDisplayPrograms();
    EXPECT_TRUE(SameBytes(built.PlainDisplayProgram, standard.PlainDisplayProgram));
    EXPECT_TRUE(SameBytes(built.CompressedDisplayProgram, standard.CompressedDisplayProgram));
}

TEST(DisplayProgramsForTest, InvertedSignalChangesOnlyThePolarityFlagTo00) {
    const DisplayPrograms inverted = DisplayProgramsFor(TapeSignal::Inverted);
    // Each pair holds copies, so the built image can be patched into the expected one.
    for (auto [built, changed] :
         {std::pair{BuildDisplayPrograms().PlainDisplayProgram, inverted.PlainDisplayProgram},
          std::pair{BuildDisplayPrograms().CompressedDisplayProgram, inverted.CompressedDisplayProgram}}) {
        // Makes sure the flag starts as 0xFF; otherwise the patch below might change nothing and
        // prove nothing.
        ASSERT_EQ(testing::ByteAt(built, 0x2E), 0xFF);
        built[0x2E] = '\0';
        EXPECT_TRUE(SameBytes(built, changed));
    }
}

}  // namespace
}  // namespace mikropic
