#include "settings/convert_settings.h"
#include "settings/option_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace mikropic {
namespace {

// Every state the user can reach: the hidden picture program box is ticked exactly when the standard screen
// is, and the compressed lines' tick, the border and the address play no part; the picture's fit in the
// preparation panel lets the border be changed, as the command line takes --border with --resize fit.
struct Reachable {
    const char* name;
    bool standardScreen;
    bool autostart;
    bool compressLines;
    OptionsEnabled enabled;
    ResizeMode resize = ResizeMode::None;
    MachineId machine = MachineId::Mikrosha;
};

constexpr Reachable kReachable[] = {
    {"at start", false, false, false, {false, false, false, false}},
    {"autostart and compress lines kept without the standard screen", false, true, true, {false, false, false, false}},
    {"standard screen", true, false, false, {true, true, true, false}},
    {"standard screen, compress lines kept without autostart", true, false, true, {true, true, true, false}},
    {"standard screen with autostart", true, true, false, {true, true, true, true}},
    {"standard screen with autostart and compressed lines", true, true, true, {true, true, true, true}},
    {"fitted without the standard screen", false, true, false, {true, false, false, false}, ResizeMode::StandardScreen},
    {"filled without the standard screen",
     false,
     false,
     false,
     {true, false, false, false},
     ResizeMode::StandardScreenFill},
    {"fitted on the standard screen with autostart",
     true,
     true,
     true,
     {true, true, true, true},
     ResizeMode::StandardScreen},
    // The Radio-86RK's display program takes autostart and compressed lines as the Mikrosha's do.
    {"Radio-86RK standard screen", true, false, false, {true, true, true, false}, ResizeMode::None, MachineId::Radio86},
    {"Radio-86RK standard screen with autostart and compressed lines",
     true,
     true,
     true,
     {true, true, true, true},
     ResizeMode::None,
     MachineId::Radio86},
};

class EnabledOptionsTest : public ::testing::TestWithParam<Reachable> {};

TEST_P(EnabledOptionsTest, FollowTheTickedBoxes) {
    const Reachable& state = GetParam();
    for (const auto border : {BorderChoice::Black, BorderChoice::White}) {
        ConvertSettings ticks;
        ticks.options = SaveOptions{.addressText = "1234",
                                    .standardScreen = state.standardScreen,
                                    .border = border,
                                    .autostart = state.autostart,
                                    .compressLines = state.compressLines,
                                    .machine = state.machine};
        ticks.preparation.resize = state.resize;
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
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace mikropic
