/*
 * Settles the load address in stages: a blank field becomes zeros, the standard screen then
 * replaces whatever stands there, and only the text left at the end is parsed as hexadecimal.
 */
#include "settings/load_address.h"

#include "core/hex_text.h"
#include "screen/machine.h"

namespace mikropic {

namespace {

constexpr std::string_view kBlankAddressText = "0000";

bool isBlankOrControl(char character) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as blanks.
    return static_cast<unsigned char>(character) <= 0x20;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && isBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

SettledAddress SettleAddress(const SaveOptions& options, const MachineDescription& machine) {
    SettledAddress settled;
    std::string field = options.addressText;
    if (TrimBlanks(field).empty()) {
        field = kBlankAddressText;
        settled.fieldRewrites.push_back(field);
    }
    // Coming after the blank test, this lets a blank field record both rewrites; the typed text is
    // then never parsed.
    if (options.standardScreen) {
        field = HexText(machine.screenAddress);
        settled.fieldRewrites.push_back(field);
    }
    settled.address = ParseHexText(TrimBlanks(field));
    return settled;
}

SettledAddress SettleAddress(const SaveOptions& options) {
    return SettleAddress(options, Machine(options.machine));
}

std::int32_t LoadAddressOf(const SaveOptions& options) {
    return SettleAddress(options).address;
}

}  // namespace mikropic
