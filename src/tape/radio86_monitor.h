#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "screen/machine.h"

namespace mikropic {

// A value the monitor keeps in its working area.
struct MonitorValue {
    std::int32_t address = 0;
    int value = 0;
};

// What a file that shows itself needs to know of a machine whose monitor is the Radio-86RK's or derived from it:
// the tape loader keeps the address it returns to at the top of its stack, directly above the monitor's working
// area, so a file ending over it starts itself once its last byte is in (tape/radio86_display_program.h).
// Each machine's facts are read from its monitor's code and checked in the emulator (scripts/machine/prove-machine).
struct Radio86Monitor {
    MachineId machine;
    // The working area the file covers, from its first byte up to the loader's return address (low byte first).
    std::int32_t workingAreaAddress;
    std::int32_t loaderReturnAddress;
    // The byte of that area the loader reads the tape's polarity from (TapePolarityFlag) for every byte after the
    // synchronisation byte.
    std::int32_t polarityFlagAddress;
    // The area's values that are not 00 as the monitor's cold start leaves them, the polarity flag aside. The
    // loader reads some of them for every byte, so those must be what the monitor already holds.
    std::vector<MonitorValue> workingValues;

    // The monitor's entry points: wait for a key (its code in A), set the display controller and the DMA
    // controller to the monitor's screen, and the warm start that prints the prompt and reads a command.
    int readKey;
    int resetDisplay;
    int warmStart;
    // The value HL must carry to warmStart, where the way back to the monitor takes one.
    std::optional<int> warmStartHL;
    // Whether the loader leaves the display's DMA channel off, so that nothing shows until resetDisplay.
    bool displayOffAfterLoad;

    // The display controller (8275): its command port (the parameter port is the one below), the command that
    // starts the display with the monitor's DMA bursts, and the fourth parameter of the monitor's reset.
    int displayCommandPort;
    int displayStartCommand;
    int displayFourthParameter;
    // The DMA controller (8257)'s mode register; channel 2's address and count registers are at 04 and 05 of
    // the same page.
    int dmaModePort;
};

// The values of the Radio-86RK monitor's working area wherever a machine keeps it (the Apogey BK-01's is the same
// monitor moved): the cursor where the warm start's CR and LF put its prompt on the picture's last row (row 26,
// column 8 of the screen), no key held, the stack the `G` and `X` commands restore, the JMP of `G`, the tape's
// bit delays as the cold start sets them (the reading's is read for every bit) and the top of the user's memory.
std::vector<MonitorValue> Radio86WorkingValues(std::int32_t workingAreaAddress, std::int32_t screenAddress,
                                               int memoryTop);

// The monitor of the machine, whose displayPrograms is DisplayProgramSet::LoaderReturn (asserted).
const Radio86Monitor& Radio86MonitorOf(MachineId machine);

// Each machine's monitor, in its own file.
extern const Radio86Monitor kRadio86Monitor;
extern const Radio86Monitor kApogeeMonitor;
extern const Radio86Monitor kPartnerMonitor;

}  // namespace mikropic
