#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iomanip>
#include <sstream>
#include <string>

namespace mikropic::test_support {

// Bytes from a list of numbers, for expected values written the way a hex dump reads.
inline std::string ByteString(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// Equal byte sequences, or a message naming the first offset that differs with both bytes and both lengths.
inline ::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t offset = 0; offset < common; ++offset) {
        if (expected[offset] != actual[offset]) {
            std::ostringstream message;
            message << std::hex << std::uppercase << std::setfill('0') << "first difference at offset 0x" << offset
                    << " (" << std::dec << offset << "): expected 0x" << std::hex << std::setw(2)
                    << (static_cast<unsigned>(static_cast<unsigned char>(expected[offset]))) << ", actual 0x"
                    << std::setw(2) << (static_cast<unsigned>(static_cast<unsigned char>(actual[offset])));
            return ::testing::AssertionFailure() << message.str();
        }
    }
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << "lengths differ: expected " << expected.size() << ", actual " << actual.size();
    }
    return ::testing::AssertionSuccess();
}

// The byte at an offset as a number, for readable comparisons.
inline int ByteAt(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes.at(offset));
}

}  // namespace mikropic::test_support
