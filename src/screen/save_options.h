#pragma once

#include <string>

namespace mikropic {

// The border around the standard screen's picture area; the values are the radio group's item indices.
enum class BorderChoice { Black = 0, White = 1 };

// The save options as they stand when Ok is pressed. The fields keep the names the window's design gives them.
struct SaveOptions {
    std::string AddressText;
    bool StandardScreen = false;
    BorderChoice Border = BorderChoice::Black;
    bool Autostart = false;
    bool CompressLines = false;
};

// Whether the file shows itself when loaded: standard screen, picture program and autostart all set.
constexpr bool ShowsItself(const SaveOptions& options) {
    return options.StandardScreen && options.Autostart;
}

// Whether the file shows itself with the compressed display program (rows of 8 lines): standard screen,
// picture program, autostart and compress lines all set.
constexpr bool ShowsCompressedLines(const SaveOptions& options) {
    return ShowsItself(options) && options.CompressLines;
}

// Which of the options that depend on others the user may change; the address, the standard screen box and
// the buttons may always be changed.
struct OptionsEnabled {
    bool border = false;
    bool pictureProgram = false;
    bool autostart = false;
    bool compressLines = false;
};

// The enabling rules, read from the ticked boxes: the border and the picture display program go with the
// standard screen, autostart with the display program, compressed lines with autostart. The display program is
// made exactly when the standard screen is, so the standard screen's tick stands for it. Neither the border nor
// the compressed lines' own tick plays a part.
constexpr OptionsEnabled EnabledOptions(const SaveOptions& ticks) {
    return {.border = ticks.StandardScreen,
            .pictureProgram = ticks.StandardScreen,
            .autostart = ticks.StandardScreen,
            .compressLines = ticks.StandardScreen && ticks.Autostart};
}

}  // namespace mikropic
