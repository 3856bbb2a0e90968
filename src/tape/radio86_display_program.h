#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "screen/machine.h"
#include "tape/display_programs.h"

namespace mikropic {

// A file for a machine whose monitor is the Radio-86RK's or derived from it (tape/radio86_monitor.h) that
// starts itself after `I` Enter: its last two bytes land on the tape loader's return address, low byte first,
// so the loader returns into the file once the last byte is in, before the monitor prints its report or sums
// the data. Below that address lies the monitor's working area, which the file covers with the values the
// monitor needs during the load and after it; the picture travels directly below the area, and the program
// directly below the picture.

// How the program shows the picture until a key is pressed: as the monitor shows its screen (30 rows of 10
// lines), or in 38 rows of 8 lines, with eight blank rows below the picture.
enum class Radio86Display { Plain, Compressed };

// Where a file loads and what it loads.
struct Radio86ProgramFile {
    std::int32_t address = 0;
    Bytes data;
};

// Where the picture's copy begins in the machine's file: directly below the monitor's working area.
std::int32_t Radio86PictureCopyAddress(MachineId machine);

// The 8080 program alone, as it runs at its address in the file (which depends on its length only).
Bytes Radio86DisplayProgram(MachineId machine, Radio86Display display);

// The values the file lays over the monitor's working area, up to the loader's return address, for the signal.
Bytes Radio86MonitorArea(MachineId machine, TapeSignal signal);

// The file that shows the machine's standard screen (its length asserted) itself: the program, the picture's
// copy, the monitor's working area with the tape-polarity flag for the signal, and the program's address over
// the loader's return address.
Radio86ProgramFile BuildRadio86ProgramFile(MachineId machine, const Bytes& screen, Radio86Display display,
                                           TapeSignal signal);

// The whole tape image of that file (BuildRadio86TapeImage of its address and data).
Bytes BuildRadio86ProgramTapeImage(MachineId machine, const Bytes& screen, Radio86Display display, TapeSignal signal);

}  // namespace mikropic
