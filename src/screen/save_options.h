#pragma once

#include <string>

namespace mikropic {

// The border around the standard screen's picture area; the values are the radio group's item indices.
enum class BorderChoice { Black = 0, White = 1 };

// The save options as they stand when Ok is pressed.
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

}  // namespace mikropic
