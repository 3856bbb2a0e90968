#pragma once

#include <vector>

#include "core/bytes.h"
#include "editing/edited_screen.h"
#include "screen/machine.h"
#include "tape/tape_inspect.h"

namespace mikropic {

// A tape image opened as a screen to edit, and saved again in the layout it came in: free size, the standard
// screen, or the standard screen behind its display program, in the machine's tape format.
struct TapeScreen {
    // The file as it was read, and what its bytes were read as; saving changes only the screen's codes in it and
    // what the format derives from them (the Radio-86RK's checksum).
    Bytes image;
    TapeInspection inspection;
    // The screen's cells as the file holds them, columns × rows as the inspection found them, unedited (the short
    // last row of a Radio-86RK free-size file filled with 0x00, which saving leaves out again).
    EditedScreen screen;
};

// Reads any machine's tape image as a screen. Throws Error(NoLayoutMessage) for bytes in no layout, as the
// other tools refuse them.
TapeScreen OpenTapeScreen(const Bytes& image, MachineId machine);

// The file again with the screen's codes (columns × rows of the opened grid, as shown) in place of its own; with
// the codes it was opened with, the very bytes read. Asserts that the codes fill the opened grid.
Bytes SaveTapeScreen(const TapeScreen& opened, const Bytes& codes);

// The tape image with the edits laid over its screen: OpenTapeScreen, the edits, SaveTapeScreen. With no edits,
// the image unchanged. Throws Error as OpenTapeScreen does, and for an edit outside the screen.
Bytes EditedTapeImage(const Bytes& image, MachineId machine, const std::vector<CellEdit>& edits);

}  // namespace mikropic
