#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/bytes.h"

namespace mikropic {

// Text in the machine's own letters: the character set is ASCII's from 0x20 to 0x5F (space, punctuation,
// digits, Latin capitals) and the Cyrillic capitals in the font's KOI-7 order from 0x60 (Ю) to 0x7E (Ч). The
// machines have no lower case; a lower-case letter is typed as its capital.

// The code that shows the character, or none for one the character set lacks (Ъ, Ё, a control character, `{|}~,
// whose ASCII codes show Cyrillic letters). The character is a Unicode code point.
std::optional<std::uint8_t> MachineCodeOf(char32_t character);

// The codes of UTF-8 text, one a character. Throws Error("<what>: the machine has no letter '<c>'") naming the
// first character without a code (a control character by its code point, "U+0009"), and Error("<what>: not UTF-8 text")
// for bytes that are not UTF-8; what names the text for the user (an option, a project line).
Bytes MachineCodesOf(std::string_view text, std::string_view what);

}  // namespace mikropic
