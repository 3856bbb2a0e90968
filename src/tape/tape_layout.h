#pragma once

#include <cstddef>
#include <cstdint>

namespace mikropic {

// The layout of a tape image: every length, offset and address that the writer and the reader of tape images
// both rely on. The screen it fills is the machine's (screen/machine.h).

// A file is a big-endian start and end address, the loaded bytes, and the closing 00 00; a free-size file
// carries its grid size (columns, rows modulo 256) between the loaded bytes and the closing.
inline constexpr std::size_t kHeaderLength = 4;
inline constexpr std::size_t kGridSizeLength = 2;
inline constexpr std::size_t kClosingLength = 2;
// The 8080's address space: every address of the header is taken modulo this.
inline constexpr std::size_t kAddressSpace = 0x10000;

// A Mikrosha autostart file loads its display program at 7600..76CF, directly in front of the standard screen,
// and ten spaces after the screen that the compressed display shows below it.
inline constexpr std::int32_t kDisplayProgramAddress = 0x7600;
inline constexpr int kDisplayProgramLength = 0xD0;
inline constexpr int kAutostartSpaceCount = 10;
// Offset in the display program (target 762E) of the byte that lands on the monitor's tape-polarity flag.
inline constexpr int kTapePolarityFlagOffset = 0x2E;

// The shortest file, a free-size one of no cells, and where an autostart file's screen begins.
inline constexpr std::size_t kShortestImageLength = kHeaderLength + kGridSizeLength + kClosingLength;
inline constexpr std::size_t kAutostartScreenOffset = kHeaderLength + kDisplayProgramLength;

// The address of the byte offset bytes past the one at address. Sums with the address are 32-bit and wrap;
// only their low 16 bits reach a header.
inline std::int32_t OffsetAddress(std::int32_t address, std::size_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(address) + static_cast<std::uint32_t>(offset));
}

}  // namespace mikropic
