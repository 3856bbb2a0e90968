#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/byte_difference.h"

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
    const std::string difference = FirstByteDifference(expected, actual);
    if (!difference.empty()) {
        return ::testing::AssertionFailure() << difference;
    }
    return ::testing::AssertionSuccess();
}

// The byte at an offset as a number, for readable comparisons.
inline int ByteAt(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes.at(offset));
}

}  // namespace mikropic::test_support
