/*
 * Pins how odd picture sides are rounded up to even ones, 101 × 75 becoming 102 × 76, while even
 * sides and an empty picture keep their size.
 */
#include "screen/cell_grid.h"

#include <gtest/gtest.h>

namespace mikropic {
namespace {

TEST(WorkingSizeFor, RoundsOddDimensionsUpToEven) {
    struct Case {
        int width, height, workingWidth, workingHeight;
    };
    for (const Case& c : {Case{101, 75, 102, 76}, Case{100, 80, 100, 80}, Case{1, 1, 2, 2}, Case{0, 0, 0, 0}}) {
        const WorkingSize size = WorkingSizeFor(c.width, c.height);
        EXPECT_EQ(c.workingWidth, size.width);
        EXPECT_EQ(c.workingHeight, size.height);
    }
}

}  // namespace
}  // namespace mikropic
