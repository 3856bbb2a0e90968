#pragma once

#include <cstdint>

#include "core/bytes.h"

namespace mikropic {

// The whole file in the Mikrosha's tape format (.rkm), in memory: a big-endian start and end address header, the
// display program if any, the screen block (with the ten spaces after it in an autostart file), the grid size
// C, R (modulo 256) in free-size files only, and the closing 00 00 that every file ends with.
Bytes BuildTapeImage(std::int32_t address, const Bytes& screenBlock, const Bytes& displayProgram, bool standardScreen,
                     int columns, int rows);

}  // namespace mikropic
