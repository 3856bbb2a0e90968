/*
 * Checks how the address field's text becomes a load address, which texts replace it in the field,
 * and how blanks are trimmed from its ends.
 */
#include "settings/load_address.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"

namespace mikropic {
namespace {

// The address alone, read as a conversion reads it, for a front end that checks it before reading any picture.
TEST(LoadAddressOf, ReadsTheFieldAsTheConversionDoes) {
    // With the standard screen the address is 76D0 even for text that isn't hexadecimal. 10000
    // comes back whole, one past the largest 16-bit value, so the result needs the wider type.
    const struct {
        const char* field;
        bool standardScreen;
        std::int32_t address;
    } cases[] = {
        {" 1a2b ", false, 0x1A2B}, {"", false, 0}, {" \t", false, 0}, {"12G4", true, 0x76D0}, {"10000", false, 0x10000},
    };
    for (const auto& c : cases) {
        SaveOptions options;
        options.addressText = c.field;
        options.standardScreen = c.standardScreen;
        EXPECT_EQ(c.address, LoadAddressOf(options)) << c.field;
    }
    SaveOptions bad;
    bad.addressText = "12G4";
    EXPECT_THROW(LoadAddressOf(bad), Error);
}

TEST(SettleAddress, RewritesABlankFieldThenTheStandardScreensOwn) {
    // The rewrites are compared in order: a blank field on the standard screen becomes 0000 first,
    // then 76D0.
    const struct {
        const char* field;
        bool standardScreen;
        std::vector<std::string> rewrites;
    } cases[] = {
        {" 1a2b ", false, {}},
        {" \t", false, {"0000"}},
        {"", true, {"0000", "76D0"}},
        {"12G4", true, {"76D0"}},
    };
    for (const auto& c : cases) {
        SaveOptions options;
        options.addressText = c.field;
        options.standardScreen = c.standardScreen;
        EXPECT_EQ(c.rewrites, SettleAddress(options).fieldRewrites) << c.field;
    }
}

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEndsOnly) {
    EXPECT_EQ("1a 2b", TrimBlanks("\t\r\n 1a 2b \x01"));
    EXPECT_EQ("", TrimBlanks(" \x1F\x20 "));
    // The letter's UTF-8 bytes are negative as signed char, so a signed comparison with the space
    // would trim them away.
    EXPECT_EQ("Ж", TrimBlanks(" Ж "));
}

}  // namespace
}  // namespace mikropic
