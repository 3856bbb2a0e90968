#include "core/hex_text.h"

#include "core/error.h"

namespace mikropic {

namespace {

constexpr char kHexPrefix = '$';
constexpr std::uint32_t kLargestSevenDigitValue = 0x0FFFFFFF;

int hexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

[[noreturn]] void failNotAnInteger(std::string_view prefixedText) {
    throw Error("'" + std::string(prefixedText) + "' is not a valid integer value");
}

}  // namespace

std::int32_t ParseHexText(std::string_view text) {
    const std::string prefixed = kHexPrefix + std::string(text);
    if (text.empty()) {
        failNotAnInteger(prefixed);
    }
    std::uint32_t value = 0;
    for (const char digit : text) {
        const int digitValue = hexDigitValue(digit);
        // Leading zeros never count, so any number of them is fine; a ninth significant digit is not.
        if (digitValue < 0 || value > kLargestSevenDigitValue) {
            failNotAnInteger(prefixed);
        }
        value = value * 16 + static_cast<std::uint32_t>(digitValue);
    }
    return static_cast<std::int32_t>(value);
}

std::string HexText(std::int32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto remaining = static_cast<std::uint32_t>(value);
    std::string reversed;
    do {
        reversed += kDigits[remaining % 16];
        remaining /= 16;
    } while (remaining != 0);
    return {reversed.rbegin(), reversed.rend()};
}

Bytes AddressBytes(std::int32_t value) {
    // Through text, as the rest of the program crosses between numbers and bytes: the last four hex digits.
    const std::string padded = "0000" + HexText(value);
    const std::string lastFour = padded.substr(padded.size() - 4);
    Bytes bytes;
    bytes += static_cast<char>(ParseHexText(lastFour.substr(0, 2)));
    bytes += static_cast<char>(ParseHexText(lastFour.substr(2, 2)));
    return bytes;
}

}  // namespace mikropic
