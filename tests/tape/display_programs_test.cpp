#include "tape/display_programs.h"

#include <gtest/gtest.h>

#include "support/bytes_matchers.h"

namespace mikropic {
namespace {

using test_support::ByteAt;
using test_support::ByteString;
using test_support::SameBytes;

// Both ends are inclusive, a span of 50 bytes.
constexpr int kFirstDifferentOffset = 0x70;  // 7670
constexpr int kLastDifferentOffset = 0xA1;   // 76A1

class DisplayProgramsTest : public ::testing::Test {
  protected:
    const DisplayPrograms programs = BuildDisplayPrograms();
};

TEST_F(DisplayProgramsTest, BothImagesAre208BytesFramedAlike) {
    for (const Bytes* image : {&programs.compressedDisplayProgram, &programs.plainDisplayProgram}) {
        ASSERT_EQ(208u, image->size());
        EXPECT_TRUE(SameBytes(ByteString({0xD0, 0x76, 0x16, 0x06, 0x00}), image->substr(0, 5)));
        EXPECT_TRUE(SameBytes(ByteString({0x70, 0x76, 0x00}), image->substr(205)));
        EXPECT_EQ(0xFF, ByteAt(*image, kTapePolarityFlagOffset)) << "the tape-polarity flag at 762E";
    }
}

TEST_F(DisplayProgramsTest, DifferOnlyInTheDisplayCode) {
    const Bytes& compressed = programs.compressedDisplayProgram;
    const Bytes& plain = programs.plainDisplayProgram;
    ASSERT_EQ(compressed.size(), plain.size());
    for (std::size_t offset = 0; offset < compressed.size(); ++offset) {
        if (offset < kFirstDifferentOffset || offset > kLastDifferentOffset) {
            EXPECT_EQ(ByteAt(compressed, offset), ByteAt(plain, offset)) << "offset " << offset;
        }
    }
    EXPECT_NE(compressed.substr(kFirstDifferentOffset, 6), plain.substr(kFirstDifferentOffset, 6));
}

TEST_F(DisplayProgramsTest, CarryTheDisplayCodeAndTheEntryVectors) {
    // The compressed display code: reset the display controller for 38 rows of 8 lines, start it, wait for the
    // last row, point DMA channel 2 at 76D0 for 2964 bytes, then hand over to the monitor.
    EXPECT_TRUE(SameBytes(ByteString({0x21, 0x01, 0xD0, 0x36, 0x00, 0x2B, 0x36, 0x4D, 0x36, 0x25, 0x36, 0x77, 0x36,
                                      0x63, 0x23, 0x36, 0x20, 0x7E, 0x7E, 0xE6, 0x20, 0xCA, 0x82, 0x76, 0x21, 0x08,
                                      0xF8, 0x36, 0x80, 0x2E, 0x04, 0x36, 0xD0, 0x36, 0x76, 0x2C, 0x36, 0x93, 0x36,
                                      0x4B, 0x2E, 0x08, 0x36, 0xA4, 0xCD, 0x03, 0xF8, 0xC3, 0x00, 0xF8, 0x00}),
                          programs.compressedDisplayProgram.substr(0x70, 0x33)));
    EXPECT_TRUE(
        SameBytes(ByteString({0xCD, 0x03, 0xF8, 0xC3, 0x00, 0xF8}), programs.plainDisplayProgram.substr(0x70, 6)));
    EXPECT_EQ(std::string(45, '\0'), programs.plainDisplayProgram.substr(0x76, 45));
    for (const Bytes* image : {&programs.compressedDisplayProgram, &programs.plainDisplayProgram}) {
        EXPECT_EQ("D7600,766F\r", image->substr(0x36, 11));
        EXPECT_EQ("\x1Fprogramma", image->substr(0xA6, 10));
        EXPECT_TRUE(SameBytes(ByteString({0xC3, 0x00, 0x76, 0x6F, 0x76}), image->substr(0x27, 5)));
        EXPECT_TRUE(SameBytes(ByteString({0xE6, 0x76, 0x70, 0x76, 0xCE}), image->substr(0x6B, 5)));
    }
}

TEST(DisplayProgramsForTest, StandardSignalGivesTheImagesTheConverterWrites) {
    const DisplayPrograms standard = DisplayProgramsFor(TapeSignal::Standard);
    const DisplayPrograms built = BuildDisplayPrograms();
    EXPECT_TRUE(SameBytes(built.plainDisplayProgram, standard.plainDisplayProgram));
    EXPECT_TRUE(SameBytes(built.compressedDisplayProgram, standard.compressedDisplayProgram));
}

TEST(DisplayProgramsForTest, InvertedSignalChangesOnlyThePolarityFlagTo00) {
    const DisplayPrograms inverted = DisplayProgramsFor(TapeSignal::Inverted);
    for (auto [built, changed] :
         {std::pair{BuildDisplayPrograms().plainDisplayProgram, inverted.plainDisplayProgram},
          std::pair{BuildDisplayPrograms().compressedDisplayProgram, inverted.compressedDisplayProgram}}) {
        ASSERT_EQ(ByteAt(built, kTapePolarityFlagOffset), kStandardTapePolarity);
        built[kTapePolarityFlagOffset] = static_cast<char>(kInvertedTapePolarity);
        EXPECT_TRUE(SameBytes(built, changed));
    }
}

}  // namespace
}  // namespace mikropic
