#include "editing/machine_text.h"

#include <array>
#include <string>

#include "core/error.h"

namespace mikropic {

namespace {

// ASCII gives the codes up to 0x5F; the Cyrillic capitals follow from 0x60 in the font's order.
constexpr char32_t kLastAsciiCode = 0x5F;
constexpr std::uint8_t kFirstCyrillicCode = 0x60;
constexpr std::array<char32_t, 31> kCyrillicInFontOrder = {
    U'Ю', U'А', U'Б', U'Ц', U'Д', U'Е', U'Ф', U'Г', U'Х', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О',
    U'П', U'Я', U'Р', U'С', U'Т', U'У', U'Ж', U'В', U'Ь', U'Ы', U'З', U'Ш', U'Э', U'Щ', U'Ч',
};
constexpr char32_t kCyrillicSmallA = U'а';
constexpr char32_t kCyrillicSmallYa = U'я';
constexpr char32_t kCyrillicCaseOffset = U'а' - U'А';

char32_t capitalOf(char32_t character) {
    if (character >= U'a' && character <= U'z') {
        return character - (U'a' - U'A');
    }
    if (character >= kCyrillicSmallA && character <= kCyrillicSmallYa) {
        return character - kCyrillicCaseOffset;
    }
    return character;
}

// The next code point of UTF-8 text, or none for bytes that are not UTF-8 (an overlong form, a surrogate, a cut
// sequence); position moves past it.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80) {
        return lead;
    }
    int following = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        following = 1, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        following = 2, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        following = 3, value = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < following; ++i) {
        if (position >= text.size() || (static_cast<unsigned char>(text[position]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = value << 6 | (static_cast<unsigned char>(text[position++]) & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return value;
}

// The character as the user reads it in a message: itself in quotes, or its code point when it shows nothing
// (a control character).
std::string characterText(char32_t character, std::string_view utf8) {
    if (character < U' ' || (character >= 0x7F && character <= 0x9F)) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        std::string text = "U+";
        for (int shift = 12; shift >= 0; shift -= 4) {
            text += kDigits[(character >> shift) & 0x0F];
        }
        return text;
    }
    return "'" + std::string(utf8) + "'";
}

}  // namespace

std::optional<std::uint8_t> MachineCodeOf(char32_t character) {
    const char32_t capital = capitalOf(character);
    if (capital >= U' ' && capital <= kLastAsciiCode) {
        return static_cast<std::uint8_t>(capital);
    }
    for (std::size_t i = 0; i < kCyrillicInFontOrder.size(); ++i) {
        if (kCyrillicInFontOrder[i] == capital) {
            return static_cast<std::uint8_t>(kFirstCyrillicCode + i);
        }
    }
    return std::nullopt;
}

Bytes MachineCodesOf(std::string_view text, std::string_view what) {
    Bytes codes;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        const std::optional<char32_t> character = nextCodePoint(text, position);
        if (!character) {
            throw Error(std::string(what) + ": not UTF-8 text");
        }
        const std::optional<std::uint8_t> code = MachineCodeOf(*character);
        if (!code) {
            throw Error(std::string(what) + ": the machine has no letter " +
                        characterText(*character, text.substr(start, position - start)));
        }
        codes += static_cast<char>(*code);
    }
    return codes;
}

}  // namespace mikropic
