#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "screen/machine.h"
#include "screen/screen.h"
#include "tape/display_programs.h"
#include "tape/mikrosha_tape.h"
#include "tape/tape_layout.h"

namespace mikropic {

// The whole file in the machine's tape format: BuildTapeImage for the Mikrosha; for the Radio-86RK the screen
// block at the address with its checksum (BuildRadio86TapeImage), which keeps no grid size. A machine without
// display programs is never given one. Throws Error for an empty block in a format that cannot hold none.
Bytes BuildMachineTapeImage(const MachineDescription& machine, std::int32_t address, const Bytes& screenBlock,
                            const Bytes& displayProgram, bool standardScreen, int columns, int rows);

// The screen's file in the machine's tape format, not showing itself: BuildMachineTapeImage of its codes at its
// address, standard or free size with its grid. Throws Error as that does.
Bytes WriteScreenTapeImage(const MachineDescription& machine, const Screen& screen);

// Refuses a free-size grid that the machine's format cannot hold: a Radio-86RK header names the range the
// monitor loads, at most the 65536 bytes the 8080 addresses, and the checksum sums that range alone. (The
// Mikrosha's format keeps any number of cells; its header's range wraps, which the converter warns of.) Throws
// Error("A <machine> tape image holds at most 65536 cells, and this picture makes <C> x <R>; resize it first").
void RequireFreeSizeFits(const MachineDescription& machine, int columns, int rows);

// The most a tape image of the machine's format can usefully hold: its header's range covers at most the 64 KiB
// the 8080 addresses, plus the header and what the format keeps around the loaded bytes (the Mikrosha's
// grid-size and closing bytes, the Radio-86RK's bytes before its checksum and the checksum).
std::size_t LongestTapeImage(const MachineDescription& machine);

// The whole file of a standard screen that shows itself on a machine with display programs, with the plain or
// the compressed one for the programs' signal: the Mikrosha's program in front of the screen (BuildTapeImage; a
// standard screen alone while the images are empty), the Radio-86RK's file around it
// (BuildRadio86ProgramTapeImage).
Bytes BuildShowingTapeImage(const MachineDescription& machine, const Bytes& screen, bool compressedLines,
                            const DisplayPrograms& programs);

}  // namespace mikropic
