#include "tape/radio86_monitor.h"

namespace mikropic {

// The Apogey BK-01's monitor is the Radio-86RK's moved to the top of its memory, read from its ROM: the working
// area at E100 (cleared by the cold start from E100 to E15F), the stack from E1CF, the same tape routines and
// checksum. The `I` command's loader (FAB6) calls its byte loop with the return address FAC8 at E1C7..E1C8, and
// the loop's end test (F999) drops its own return and returns through it, as on the Radio-86RK. Its display
// controller sits at EF00..EF01 and its DMA controller at F000..F008.
const Radio86Monitor kApogeeMonitor{
    .machine = MachineId::Apogee,
    .workingAreaAddress = 0xE100,
    .loaderReturnAddress = 0xE1C7,
    .polarityFlagAddress = 0xE12E,
    .workingValues = Radio86WorkingValues(0xE100, 0xE1D0, 0xE0FF),  // memory up to E0FF for the user
    .readKey = 0xF803,
    .resetDisplay = 0xF82D,
    .warmStart = 0xF875,  // resets the stack to E1CF, prints CR, LF and "==>" at the cursor, reads a command
    .warmStartHL = std::nullopt,
    .displayOffAfterLoad = false,
    .displayCommandPort = 0xEF01,
    .displayStartCommand = 0x27,
    // Its monitor's D3 differs from the Radio-86RK's 93 in the non-transparent attribute bit: a field attribute
    // takes a cell of its own. The program writes no attribute, and none of the processor's interrupt flag,
    // by which some emulators choose the font page.
    .displayFourthParameter = 0xD3,
    .dmaModePort = 0xF008,
};

}  // namespace mikropic
