#include "tape/radio86_monitor.h"

#include <cassert>

namespace mikropic {

namespace {

// The prompt's cursor: the warm start's LF puts the prompt on the picture's last row, scrolling nothing.
constexpr int kCursorRow = 26;
constexpr int kCursorColumn = 8;

}  // namespace

std::vector<MonitorValue> Radio86WorkingValues(std::int32_t workingAreaAddress, std::int32_t screenAddress,
                                               int memoryTop) {
    const int cursor = screenAddress + kCursorRow * 78 + kCursorColumn;
    const int stackTop = workingAreaAddress + 0xCF;
    std::vector<MonitorValue> values = {
        {0x00, cursor & 0xFF},  // the cursor's address, column and row
        {0x01, cursor >> 8},
        {0x02, kCursorColumn},
        {0x03, kCursorRow},
        {0x09, 0xFF},             // the last key seen: none
        {0x1C, stackTop & 0xFF},  // the stack the `G` and `X` commands restore
        {0x1D, stackTop >> 8},
        {0x26, 0xC3},              // the JMP that `G` runs through, its address after it
        {0x2F, 0x2A},              // the tape's bit delay for reading
        {0x30, 0x1D},              // and for writing
        {0x31, memoryTop & 0xFF},  // the top of the user's memory
        {0x32, memoryTop >> 8},
    };
    for (MonitorValue& value : values) {
        value.address += workingAreaAddress;
    }
    return values;
}

// Read from the monitor's ROM (its jump table, cold start, tape loader and display set-up) and checked in the
// emulator: the `I` command's loader returns through 76C7..76C8 once the last byte is in, before it prints its
// report or sums the data.
const Radio86Monitor kRadio86Monitor{
    .machine = MachineId::Radio86,
    .workingAreaAddress = 0x7600,
    .loaderReturnAddress = 0x76C7,
    .polarityFlagAddress = 0x762E,
    .workingValues = Radio86WorkingValues(0x7600, 0x76D0, 0x75FF),
    .readKey = 0xF803,
    .resetDisplay = 0xF82D,
    .warmStart = 0xF86C,  // resets the stack to 76CF, prints CR, LF and "-->" at the cursor, reads a command
    .warmStartHL = std::nullopt,
    .displayOffAfterLoad = false,
    .displayCommandPort = 0xC001,
    .displayStartCommand = 0x27,
    .displayFourthParameter = 0x93,
    .dmaModePort = 0xE008,
};

const Radio86Monitor& Radio86MonitorOf(MachineId machine) {
    assert(Machine(machine).displayPrograms == DisplayProgramSet::LoaderReturn);
    for (const Radio86Monitor* monitor : {&kRadio86Monitor, &kApogeeMonitor, &kPartnerMonitor}) {
        if (monitor->machine == machine) {
            return *monitor;
        }
    }
    assert(false && "every machine that shows itself this way has its monitor here");
    return kRadio86Monitor;
}

}  // namespace mikropic
