/*
 * Checks the conversions between 32-bit values and hexadecimal text, and the two address bytes
 * taken from a value. Parsing is tested from both sides, with texts it must read and texts it must
 * refuse with an exact message. Negative numbers appear throughout as their two's complement bits,
 * so -1 and FFFFFFFF stand for the same value.
 */
#include "core/hex_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/error.h"
#include "support/bytes_matchers.h"

namespace mikropic {
namespace {

using test_support::ByteString;
using test_support::SameBytes;

struct ValidText {
    const char* text;
    std::uint32_t value;
};

class ParseHexTextAccepts : public ::testing::TestWithParam<ValidText> {};

TEST_P(ParseHexTextAccepts, ReadsTheValue) {
    // Compared as unsigned, so that texts from 80000000 on match by their bits whatever the sign
    // of the parsed value.
    EXPECT_EQ(GetParam().value, static_cast<std::uint32_t>(ParseHexText(GetParam().text))) << GetParam().text;
}

// The limit is on the value, not on the number of digits: 000FFFFFFFF has eleven digits and still
// fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(Texts, ParseHexTextAccepts,
                         ::testing::Values(ValidText{"0", 0}, ValidText{"76D0", 0x76D0}, ValidText{"76d0", 0x76D0},
                                           ValidText{"aBcDeF", 0xABCDEF}, ValidText{"10000", 0x10000},
                                           ValidText{"00000000FFFF", 0xFFFF}, ValidText{"0000000000000000", 0},
                                           ValidText{"7FFFFFFF", 0x7FFFFFFF}, ValidText{"80000000", 0x80000000},
                                           ValidText{"FFFFFFFF", 0xFFFFFFFF}, ValidText{"000FFFFFFFF", 0xFFFFFFFF}));

class ParseHexTextRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseHexTextRefuses, WithTheWholeTextAfterADollar) {
    const std::string text = GetParam();
    try {
        ParseHexText(text);
        // Reached only if nothing was thrown. An exception of another type passes the catch below
        // and fails the test as well.
        FAIL() << "accepted '" << text << "'";
    } catch (const Error& error) {
        EXPECT_EQ("'$" + text + "' is not a valid integer value", std::string(error.what()));
    }
}

// 100000000 is the first value that needs more than 32 bits. The others hold a character that is
// no hex digit, and neither spaces, signs nor the usual hex prefixes and suffixes are skipped. The
// empty text is refused too, as '$'.
INSTANTIATE_TEST_SUITE_P(Texts, ParseHexTextRefuses,
                         ::testing::Values("", "100000000", "1FFFFFFFF", "12G4", "12 34", " 12", "12 ", "-1", "+1",
                                           "$12", "0x12", "x12", "h", "7FF3h", "Ё1"));

TEST(HexText, WritesUpperCaseDigitsWithoutLeadingZeros) {
    EXPECT_EQ("0", HexText(0));
    EXPECT_EQ("76D0", HexText(30416));
    EXPECT_EQ("FFFFFFFF", HexText(-1));
    EXPECT_EQ("80000000", HexText(INT32_MIN));
    EXPECT_EQ("ABCDEF", HexText(0xABCDEF));
}

TEST(AddressBytes, KeepsTheValueModulo10000HighByteFirst) {
    struct Case {
        std::int32_t value;
        int high;
        int low;
    };
    // 0x12345 loses its leading 1 and gives 23 45. INT32_MIN has only its top bit set, so nothing
    // of it is left.
    for (const Case& c :
         {Case{0, 0x00, 0x00}, Case{0x76D0, 0x76, 0xD0}, Case{0x7F, 0x00, 0x7F}, Case{0x10000, 0x00, 0x00},
          Case{0x12345, 0x23, 0x45}, Case{-1, 0xFF, 0xFF}, Case{INT32_MIN, 0x00, 0x00}}) {
        EXPECT_TRUE(SameBytes(ByteString({c.high, c.low}), AddressBytes(c.value))) << std::hex << c.value;
    }
}

TEST(AddressBytes, AgreesWithArithmeticForEveryLowWordAndHighBits) {
    // The step gives the 256 low words whose two bytes are equal, so the byte order rests on the
    // cases above. The counter is wider than 16 bits because it must pass 0xFFFF to end the loop.
    for (std::uint32_t low = 0; low <= 0xFFFF; low += 0x0101) {
        for (const std::uint32_t high : {0x00000000u, 0x00010000u, 0xABCD0000u, 0xFFFF0000u}) {
            const std::uint32_t value = high | low;
            ASSERT_TRUE(SameBytes(ByteString({static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)}),
                                  AddressBytes(static_cast<std::int32_t>(value))))
                << std::hex << value;
        }
    }
}

}  // namespace
}  // namespace mikropic
