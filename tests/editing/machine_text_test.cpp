/*
 * Checks how Unicode characters become the machine's one-byte codes, singly and as UTF-8 text.
 * Small letters share the codes of their capitals. Text conversion ends with an error at the first
 * character without a code or at bytes that are not UTF-8, and the caller's label opens the
 * message.
 */
#include "editing/machine_text.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace mikropic {
namespace {

TEST(MachineTextTest, lettersTakeTheirCodesInTheFontsOrder) {
    struct LetterCase {
        char32_t character;
        std::uint8_t code;
    };
    // Latin A is 41 and the look-alike Cyrillic А is 61: characters are told apart by code point,
    // not by shape.
    const LetterCase cases[] = {
        {U' ', 0x20}, {U'!', 0x21}, {U'0', 0x30}, {U'9', 0x39}, {U'@', 0x40}, {U'A', 0x41}, {U'Z', 0x5A}, {U'_', 0x5F},
        {U'a', 0x41}, {U'z', 0x5A}, {U'Ю', 0x60}, {U'А', 0x61}, {U'Б', 0x62}, {U'Ц', 0x63}, {U'П', 0x70}, {U'Я', 0x71},
        {U'Ж', 0x76}, {U'В', 0x77}, {U'Щ', 0x7D}, {U'Ч', 0x7E}, {U'ю', 0x60}, {U'я', 0x71}, {U'ч', 0x7E},
    };
    for (const LetterCase& letter : cases) {
        EXPECT_EQ(MachineCodeOf(letter.character), letter.code) << static_cast<unsigned>(letter.character);
    }
}

// An ASCII value is no promise of a code: '`', '}' and '~' are 60, 7D and 7E in ASCII, but those
// codes belong to Ю, Щ and Ч here.
TEST(MachineTextTest, charactersWithoutACodeHaveNone) {
    for (const char32_t character :
         {U'`', U'{', U'|', U'}', U'~', U'Ъ', U'ъ', U'Ё', U'\t', U'\n', U'\x7F', U'é', U'€'}) {
        EXPECT_EQ(MachineCodeOf(character), std::nullopt) << static_cast<unsigned>(character);
    }
}

TEST(MachineTextTest, textIsReadAsUtf8AndRefusedAtItsFirstStranger) {
    EXPECT_EQ(MachineCodesOf("Привет, 86!", "--caption"), "\x70\x72\x69\x77\x65\x74\x2C\x20\x38\x36\x21");
    EXPECT_EQ(MachineCodesOf("", "--caption"), "");
    struct BadCase {
        std::string text;
        std::string error;
    };
    // A printable stranger is quoted, a control character is given by number. The byte cases are a
    // lead byte with nothing after it, an overlong form of zero, a surrogate, and a byte that
    // UTF-8 does not use.
    const BadCase cases[] = {
        {"ОБЪЁМ", "--caption: the machine has no letter 'Ъ'"},
        {"a{b", "--caption: the machine has no letter '{'"},
        {"A\tB", "--caption: the machine has no letter U+0009"},
        {"A\x7F", "--caption: the machine has no letter U+007F"},
        {"\xD0", "--caption: not UTF-8 text"},
        {"\xC0\x80", "--caption: not UTF-8 text"},
        {"\xED\xA0\x80", "--caption: not UTF-8 text"},
        {"A\xFF", "--caption: not UTF-8 text"},
    };
    for (const BadCase& bad : cases) {
        try {
            MachineCodesOf(bad.text, "--caption");
            ADD_FAILURE() << "no error for " << bad.text;
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), bad.error);
        }
    }
}

}  // namespace
}  // namespace mikropic
