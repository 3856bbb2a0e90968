#pragma once

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>

namespace mikropic::test_support {

// "first difference at offset 0x5 (5): expected 0x0F, actual 0x11", "lengths differ: expected 4, actual 5", or
// an empty text when the bytes agree. Free of any test framework, so GoogleTest and Qt Test share it.
inline std::string FirstByteDifference(const std::string& expected, const std::string& actual) {
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t offset = 0; offset < common; ++offset) {
        if (expected[offset] != actual[offset]) {
            std::ostringstream message;
            message << std::hex << std::uppercase << std::setfill('0') << "first difference at offset 0x" << offset
                    << " (" << std::dec << offset << "): expected 0x" << std::hex << std::setw(2)
                    << (static_cast<unsigned>(static_cast<unsigned char>(expected[offset]))) << ", actual 0x"
                    << std::setw(2) << (static_cast<unsigned>(static_cast<unsigned char>(actual[offset])));
            return message.str();
        }
    }
    if (expected.size() != actual.size()) {
        return "lengths differ: expected " + std::to_string(expected.size()) + ", actual " +
               std::to_string(actual.size());
    }
    return {};
}

}  // namespace mikropic::test_support
