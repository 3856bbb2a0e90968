#include "tape/radio86_monitor.h"

namespace mikropic {

namespace {

// The Partner's monitor keeps the cursor's column and row counted from its text window's corner, row 3 and
// column 3 of the screen at 76D0: the prompt's cursor goes to the screen's row 26 in the picture's first
// column, where the warm start's CR and LF put its prompt on the picture's last row.
constexpr int kWindowCorner = 3;
constexpr int kCursorRow = 26;
constexpr int kCursorColumn = 3;
constexpr int kCursorAddress = 0x76D0 + kCursorRow * 78 + kCursorColumn;

}  // namespace

// Read from the Partner 01.01's ROM (its monitor at F800..FFFF of the bank at E000) and checked in the
// emulator. The cold start clears 7600..7FFF, puts RET (C9) into the four hooks the key and character routines
// call (7637, 763A, 763D, 7640), the attribute 8C into 76D0, and lists the extension ROMs it finds from 7656.
// The `I` command's loader (FF24) calls its byte loop with the return address FF39 at 76C7..76C8, and the loop's
// end test (FF8E) pops its own return and returns through it. Unlike the Radio-86RK's, its byte reader keeps the
// bit delay at 7606 and the polarity at 7607, turns the display's DMA channel off (28 into DB08) and leaves it
// off; only the display reset turns it on again.
const Radio86Monitor kPartnerMonitor{
    .machine = MachineId::Partner,
    .workingAreaAddress = 0x7600,
    .loaderReturnAddress = 0x76C7,
    .polarityFlagAddress = 0x7607,
    .workingValues =
        {
            {0x7600, kCursorAddress & 0xFF},  // the cursor's address, column and row in the window
            {0x7601, kCursorAddress >> 8},
            {0x7602, kCursorColumn - kWindowCorner},
            {0x7603, kCursorRow - kWindowCorner},
            {0x7605, 0x2C},  // the tape writing's bit delay, as the cold start sets it
            {0x7606, 0x42},  // the same for reading (read for every bit)
            {0x760A, 0xFF},  // the last key seen: none
            {0x7611, 0x75},  // the top of the user's memory, 7500, as the cold start sets it
            {0x761A, 0xCD},  // the stack the `G` command restores, 76CD
            {0x761B, 0x76},
            {0x761F, 0xC3},  // the JMP that `G` runs through, its address after it
            {0x7637, 0xC9},  // the hooks: RET
            {0x763A, 0xC9},
            {0x763D, 0xC9},
            {0x7640, 0xC9},
            // The list of extension ROMs, empty until the way back to the monitor lists them again.
            {0x7655, 0xFF},
            {0x7656, 0xFF},
        },
    .readKey = 0xF803,
    .resetDisplay = 0xF82D,
    // The end of the cold start: sets the tape's bit delays from HL (the cold start's 2C and 42), starts the
    // extension ROMs again and lists them, whose working areas below 7600 the picture's copy has covered, then
    // the warm start, which resets the stack to 76CF, prints CR, LF and ":->" at the cursor and reads a command.
    .warmStart = 0xF74A,
    .warmStartHL = 0x422C,
    .displayOffAfterLoad = true,
    .displayCommandPort = 0xD801,
    .displayStartCommand = 0x2B,
    .displayFourthParameter = 0xD9,
    .dmaModePort = 0xDB08,
};

}  // namespace mikropic
