#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace mikropic {

// Reads hexadecimal text as the address field takes it: "$" is put in front and the whole must be one or
// more hex digits (either case) with at most eight significant ones. 80000000..FFFFFFFF come back as the
// negative numbers they stand for in 32 bits. Throws Error("'$<text>' is not a valid integer value").
std::int32_t ParseHexText(std::string_view text);

// The value, taken as unsigned 32-bit, in upper-case hex digits without leading zeros ("0" for zero).
std::string HexText(std::int32_t value);

// The value modulo 0x10000 as two bytes, high byte first (the tape header's order, not the 8080's).
Bytes AddressBytes(std::int32_t value);

}  // namespace mikropic
