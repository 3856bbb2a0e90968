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

}  // namespace mikropic
