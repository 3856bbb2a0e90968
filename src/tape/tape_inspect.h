#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "screen/machine.h"
#include "screen/screen.h"

namespace mikropic {

// The file layouts the converter writes.
enum class TapeLayout {
    None,                 // the bytes fit no layout; TapeInspection::reason says why
    FreeSize,             // header, C × R cell codes, grid-size bytes, closing bytes
    StandardScreen,       // 76D0..7FF3: the 78 × 30 screen
    AutostartPlain,       // 7600..: the plain display program, the screen, ten spaces
    AutostartCompressed,  // the same with the display program that compresses the screen's lines
};

// What a tape image holds, read back from its bytes alone.
struct TapeInspection {
    // The machine whose tape format the bytes were read in; set by every inspection.
    const MachineDescription* machine = nullptr;
    TapeLayout layout = TapeLayout::None;
    // Why the bytes fit no layout, one line; empty when they fit one.
    std::string reason;

    std::size_t fileLength = 0;
    // The header's addresses; meaningful once the file has its four header bytes.
    std::uint16_t startAddress = 0;
    std::uint16_t endAddress = 0;
    // The bytes the layout loads behind the header: display program, screen and spaces, or the cell codes;
    // in a file that shows itself, the lengths of its parts as the format words them.
    std::size_t dataLength = 0;
    std::string dataParts;
    // Where the screen's codes begin in the file, and their grid.
    std::size_t screenOffset = 0;
    int columns = 0;
    int rows = 0;
    // Free size only: the grid-size bytes as stored (the grid modulo 256).
    std::uint8_t columnsByte = 0;
    std::uint8_t rowsByte = 0;
    // Free size only: where the grid comes from, as the format words it.
    std::string gridNote;
    // Autostart only: the byte at 762E.
    std::optional<std::uint8_t> polarityFlag;
    // The monitor's checksum the file carries, in a format that has one (the Radio-86RK's).
    std::optional<std::uint16_t> checksum;
    // Everything that is not as the converter writes it, or that keeps the file from loading or starting;
    // one line each.
    std::vector<std::string> warnings;
    // What is not as the converter writes it yet loads all the same, as the machine's own loader reads it
    // (a Radio-86RK file's short lead-in to its checksum, bytes after the checksum); one line each.
    std::vector<std::string> notes;
};

// Finds the layout of any bytes in the machine's tape format and checks them against it. Never throws on any
// input and reads no byte outside the sequence. A Radio-86RK file has no grid size: one that is not the
// standard screen is taken as free size in rows of the screen's width. It is read as the monitor reads it: the
// range's bytes, then one or more 00 and the E6 that the monitor seeks before the checksum, the checksum, and
// whatever follows unread; a file whose length, sync byte or checksum do not fit its range is in no layout, and
// so is one that ends over the loader's return address from a display program's start with another program.
TapeInspection InspectTapeImage(const Bytes& image, const MachineDescription& machine = Machine(kDefaultMachine));
TapeInspection InspectTapeImage(const Bytes& image, MachineId machine);

// Whether cells loaded from start (0..FFFF) run past FFFF, where the loader's address wraps round to 0000.
bool RunsPastMemoryEnd(std::int64_t start, std::int64_t cells);

// "<cells> cells from <start> run past FFFF, the end of the <machine>'s memory", what inspect and convert say
// of such cells; start as four hex digits.
std::string RunPastMemoryText(std::int64_t start, std::int64_t cells, const MachineDescription& machine);

// "Not a <machine> tape image: <reason>", what the tools say about bytes in no layout.
std::string NoLayoutMessage(const TapeInspection& inspection);

// The screen the inspected file loads: the machine's standard screen at its screen address (also of a file
// that shows itself), or the free-size grid at the header's start, a Radio-86RK one in rows of the screen's width
// whose codes end where the file's cells do. Nothing for bytes in no layout.
Screen ScreenOfInspection(const TapeInspection& inspection, const Bytes& image);

// The screen a file of the machine's format loads (ScreenOfInspection). Throws Error(NoLayoutMessage) for bytes
// in no layout.
Screen ReadScreenTapeImage(const Bytes& image, const MachineDescription& machine);

// The inspection of bytes that the tools take as a tape image: preview, inspect and tape all refuse the same
// files. Throws Error(NoLayoutMessage) for bytes in no layout.
TapeInspection InspectKnownTapeImage(const Bytes& image, const MachineDescription& machine = Machine(kDefaultMachine));
TapeInspection InspectKnownTapeImage(const Bytes& image, MachineId machine);

}  // namespace mikropic
