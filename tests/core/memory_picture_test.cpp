/*
 * Checks the in-memory picture at its edges: access outside it, changes of size, and construction
 * from a list of colours that may not fit the size.
 */
#include "core/memory_picture.h"

#include <gtest/gtest.h>

namespace mikropic {
namespace {

TEST(MemoryPicture, ReadsOutsideAsTheInvalidColour) {
    MemoryPicture picture(3, 2, kBlack);
    // The last column of the last row, to show that the valid range reaches right up to the
    // coordinates refused below.
    picture.setPixel(2, 1, 0x123456);
    EXPECT_EQ(0x123456u, picture.pixel(2, 1));
    EXPECT_EQ(kBlack, picture.pixel(0, 0));
    EXPECT_EQ(kInvalidColour, picture.pixel(3, 0));
    EXPECT_EQ(kInvalidColour, picture.pixel(0, 2));
    EXPECT_EQ(kInvalidColour, picture.pixel(-1, 0));
    EXPECT_EQ(kInvalidColour, MemoryPicture().pixel(0, 0));
}

TEST(MemoryPicture, ResizingKeepsTheTopLeftAndAddsWhite) {
    MemoryPicture picture(3, 3, kBlack);
    picture.setPixel(1, 1, 0x00FF00);
    // Narrowing drops column 2 before the later widening brings it back, so its old black must not
    // reappear.
    picture.setWidth(2);
    picture.setHeight(4);
    picture.setWidth(4);
    EXPECT_EQ(4, picture.width());
    EXPECT_EQ(4, picture.height());
    EXPECT_EQ(0x00FF00u, picture.pixel(1, 1));
    EXPECT_EQ(kBlack, picture.pixel(1, 2));
    EXPECT_EQ(kWhite, picture.pixel(2, 0));  // column 2 was cropped and added again
    EXPECT_EQ(kWhite, picture.pixel(0, 3));
    picture.setPixel(9, 9, kBlack);  // outside: ignored
    // Still 4 * 4: the write outside did not enlarge the picture.
    EXPECT_EQ(16u, picture.colours().size());
}

TEST(MemoryPicture, TakesOverColoursRowByRowAndMakesUpTheCount) {
    // In row order the colour at (x, y) is item y * 2 + x, so (1, 0) holds 2 and (0, 1) holds 3.
    const MemoryPicture exact(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(2u, exact.pixel(1, 0));
    EXPECT_EQ(3u, exact.pixel(0, 1));
    // A list that is too short is filled up with white, and one that is too long loses its end.
    const MemoryPicture shorter(2, 2, {1, 2, 3});
    EXPECT_EQ(kWhite, shorter.pixel(1, 1));
    const MemoryPicture longer(1, 2, {1, 2, 3});
    EXPECT_EQ((std::vector<Colour>{1, 2}), longer.colours());
    // A negative width leaves no pixels, even though colours were given.
    EXPECT_TRUE(MemoryPicture(-1, 2, {1, 2}).colours().empty());
}

}  // namespace
}  // namespace mikropic
