#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "screen/cell_grid.h"

namespace mikropic {

// The machine's screen as codes with its geometry: what the converter makes, the preview draws, the tape
// formats write and read, and an editor changes. Code k (row-major) is cell (k % columns, k / columns).
struct Screen {
    int columns = 0;
    int rows = 0;
    Bytes codes;
    // Where its first code loads in the machine's memory.
    std::int32_t address = 0;
    // The machine's whole standard screen at its screen address; otherwise a free-size grid of cells.
    bool standard = false;

    CellGrid grid() const { return {columns, rows}; }
    bool operator==(const Screen&) const = default;
};

}  // namespace mikropic
