#include "core/error.h"

#include <gtest/gtest.h>

namespace mikropic {
namespace {

TEST(WithFullStop, AddsAStopOnlyAfterACharacterThatSortsAfterIt) {
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c : {Case{"File access denied", "File access denied."}, Case{"I/O error 28", "I/O error 28."},
                          Case{"Unknown picture file extension (.png)", "Unknown picture file extension (.png)"},
                          Case{"'$12G4' is not a valid integer value", "'$12G4' is not a valid integer value."},
                          Case{"Нет файла", "Нет файла."}, Case{"Done.", "Done."}, Case{"a-", "a-"},
                          Case{"path/", "path/."}, Case{"", ""}}) {
        EXPECT_EQ(c.shown, WithFullStop(c.text)) << c.text;
    }
}

}  // namespace
}  // namespace mikropic
