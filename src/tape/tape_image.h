#pragma once

#include <cstdint>

#include "core/bytes.h"

namespace mikropic {

// Where the display program is loaded: directly in front of the standard screen.
inline constexpr std::int32_t kDisplayProgramAddress = 0x7600;
// Spaces that follow the screen in an autostart file; the compressed display shows them below the screen.
inline constexpr int kAutostartSpaceCount = 10;
// The highest address of the 8080's 64 KiB; the header keeps addresses modulo 0x10000.
inline constexpr std::int32_t kLastAddress = 0xFFFF;

// The whole file in memory: a big-endian start and end address header, the display program if any, the
// screen block (with the ten spaces after it in an autostart file), the grid size C, R (modulo 256) in
// free-size files only, and the closing 00 00 that every file ends with.
Bytes BuildTapeImage(std::int32_t address, const Bytes& screenBlock, const Bytes& displayProgram, bool standardScreen,
                     int columns, int rows);

}  // namespace mikropic
