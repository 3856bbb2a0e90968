#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "tape/tape_inspect.h"

namespace mikropic {

// What every tape format's reader needs to read a file's bytes and word what it finds.

inline std::uint8_t ByteAt(const Bytes& image, std::size_t offset) {
    return static_cast<std::uint8_t>(image[offset]);
}

// The big-endian address at the offset, as the header keeps it.
inline std::uint16_t AddressAt(const Bytes& image, std::size_t offset) {
    return static_cast<std::uint16_t>(ByteAt(image, offset) << 8 | ByteAt(image, offset + 1));
}

// Four hex digits of the address modulo 0x10000; two of the byte.
std::string AddressText(std::size_t address);
std::string ByteText(std::uint8_t value);

// "1 <one>" or "<count> <many>".
std::string CountText(std::size_t count, const char* one, const char* many);

// The number of bytes from start to end inclusive, 1..65536, as the loader counts them.
std::size_t RangeLength(std::uint16_t start, std::uint16_t end);

// The inspection of the machine's file with its length and, once it has four bytes, its header's addresses.
TapeInspection HeaderOf(const Bytes& image, const MachineDescription& machine);

// The same in no layout, for the reason given.
TapeInspection NoLayout(const Bytes& image, const MachineDescription& machine, std::string reason);

// "too short: <N> bytes, a tape image has at least <shortest>".
std::string TooShortReason(std::size_t length, std::size_t shortest);

// Where the program differs from a known image of its length, the byte at the skipped offset aside; npos when it
// does not.
std::size_t FirstDifference(std::string_view program, std::string_view known, std::size_t skipped);

// Warns of a tape-polarity flag (at the address given) that is neither signal's.
void CheckPolarityFlag(TapeInspection& inspection, std::int32_t flagAddress);

}  // namespace mikropic
