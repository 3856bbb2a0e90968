/*
 * Checks which save options are enabled for a given set of ticks. Each row of the table holds
 * ticks and the flags expected for them, and the test runs it with both border colours. Without
 * the standard screen nothing is enabled; with it everything is except the compressed lines, which
 * also need autostart.
 */
#include "screen/save_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace mikropic {
namespace {

// Every state the user can reach: the hidden picture program box is ticked exactly when the standard screen
// is, and the compressed lines' tick, the border and the address play no part.
struct Reachable {
    // This also becomes the test's name, with an underscore for each character that isn't a letter
    // or digit, so two rows must differ in more than punctuation.
    const char* name;
    bool standardScreen;
    bool autostart;
    bool compressLines;
    OptionsEnabled enabled;
};

// A tick kept from earlier enables nothing by itself: the second row has autostart and compressed
// lines ticked, yet without the standard screen all four flags stay false.
constexpr Reachable kReachable[] = {
    {"at start", false, false, false, {false, false, false, false}},
    {"autostart and compress lines kept without the standard screen", false, true, true, {false, false, false, false}},
    {"standard screen", true, false, false, {true, true, true, false}},
    {"standard screen, compress lines kept without autostart", true, false, true, {true, true, true, false}},
    {"standard screen with autostart", true, true, false, {true, true, true, true}},
    {"standard screen with autostart and compressed lines", true, true, true, {true, true, true, true}},
};

class EnabledOptionsTest : public ::testing::TestWithParam<Reachable> {};

TEST_P(EnabledOptionsTest, FollowTheTickedBoxes) {
    const Reachable& state = GetParam();
    // Both colours must give the same flags, so they are looped over here and the table needs no
    // row for each.
    for (const auto border : {BorderChoice::Black, BorderChoice::White}) {
        const SaveOptions ticks{.AddressText = "1234",
                                .StandardScreen = state.standardScreen,
                                .Border = border,
                                .Autostart = state.autostart,
                                .CompressLines = state.compressLines};
        const OptionsEnabled enabled = EnabledOptions(ticks);
        EXPECT_EQ(state.enabled.border, enabled.border);
        EXPECT_EQ(state.enabled.pictureProgram, enabled.pictureProgram);
        EXPECT_EQ(state.enabled.autostart, enabled.autostart);
        EXPECT_EQ(state.enabled.compressLines, enabled.compressLines);
    }
}

INSTANTIATE_TEST_SUITE_P(Reachable, EnabledOptionsTest, ::testing::ValuesIn(kReachable),
                         [](const ::testing::TestParamInfo<Reachable>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold. "at start" becomes
                                 // "at_start".
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace mikropic
