#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bytes.h"

namespace mikropic {

// The Radio-86RK monitor's tape checksum of the bytes it loads (at least one): every byte but the last is
// added to both bytes of a 16-bit sum, with the low byte's carry going into the high byte; the last byte is
// added to the low byte alone, its carry lost. The monitor sums memory after it has printed the start and
// end addresses, so a file that covers the cells where that report lands sums what the report left there.
std::uint16_t Radio86Checksum(const Bytes& data);

// Behind the loaded bytes: two filler bytes and a second synchronisation byte, which the monitor seeks again
// before it reads the checksum; then the checksum itself, two bytes.
inline constexpr unsigned char kRadio86Closing[] = {0x00, 0x00, 0xE6};
inline constexpr std::size_t kRadio86TrailerLength = sizeof kRadio86Closing + 2;

// The whole .rk file for loading data (at least one byte) at the address (modulo 0x10000): the start and end
// address high byte first, the data, the 00 00 E6 that come before the checksum on tape, and the checksum high
// byte first.
Bytes BuildRadio86TapeImage(std::int32_t address, const Bytes& data);

}  // namespace mikropic
