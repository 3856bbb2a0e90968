#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/save_options.h"

namespace mikropic {

// The text with blanks and control characters (codes 0x20 and below) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

// The load address as a conversion settles it from the save options: 76D0 (the machine's screen) for the
// standard screen, 0000 for a blank field, else the field's hexadecimal.
struct SettledAddress {
    std::int32_t address = 0;
    // What the window's address field is rewritten to, in turn: "0000" for a blank field, then the screen's
    // address for the standard screen; nothing for a field that is read as it stands.
    std::vector<std::string> fieldRewrites;
};

// Throws Error for a field that is not hexadecimal.
SettledAddress SettleAddress(const SaveOptions& options);

// SettleAddress's address alone, so that a front end can refuse a bad field before any picture is read.
std::int32_t LoadAddressOf(const SaveOptions& options);

}  // namespace mikropic
