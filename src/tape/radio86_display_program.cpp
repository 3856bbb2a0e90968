#include "tape/radio86_display_program.h"

#include <cassert>

#include "tape/listing_8080.h"
#include "tape/radio86_monitor.h"
#include "tape/radio86_tape.h"

namespace mikropic {

namespace {

// The compressed frame: 38 rows of codes, the picture's 30 rows and eight blank ones.
constexpr int kCompressedRows = 38;

int screenLength(const MachineDescription& machine) {
    return machine.screenColumns * machine.screenRows;
}

int compressedFrameLength(const MachineDescription& machine) {
    return kCompressedRows * machine.screenColumns;
}

std::int32_t pictureCopyAddress(const Radio86Monitor& monitor) {
    return monitor.workingAreaAddress - screenLength(Machine(monitor.machine));
}

// Copies the picture from the file to the screen (and to the compressed frame at BC, when there is one), one code
// at a time, until the source reaches the monitor's working area (which begins on a page).
void copyPicture(Listing& p, const Radio86Monitor& monitor, bool compressed, int frame) {
    p.opWord(LxiH, pictureCopyAddress(monitor));
    p.opWord(LxiD, Machine(monitor.machine).screenAddress);
    if (compressed) {
        p.opWord(LxiB, frame);
    }
    const int copy = p.here();
    p.op(MovAM);
    p.op(StaxD);
    if (compressed) {
        p.op(StaxB);
        p.op(InxB);
    }
    p.op(InxH);
    p.op(InxD);
    p.op(MovAH);
    p.op(Cpi, HighByte(monitor.workingAreaAddress));
    p.opWord(Jnz, copy);
}

// Blanks the eight rows below the picture in the frame (BC already points at them), then the monitor's own
// display set-up with four values changed: resets the display controller for the screen's codes a row, 38 rows
// with one row of vertical retrace, 8 lines a row with the underline on the last, lines counted from the row's
// first; starts it; at its next retrace points DMA channel 2 at the frame.
void showCompressedFrame(Listing& p, const Radio86Monitor& monitor, int frame) {
    const MachineDescription& machine = Machine(monitor.machine);
    const int frameLength = compressedFrameLength(machine);
    p.opWord(LxiD, frameLength - screenLength(machine));
    const int blank = p.here();
    p.op(XraA);
    p.op(StaxB);
    p.op(InxB);
    p.op(DcxD);
    p.op(MovAD);
    p.op(OraE);
    p.opWord(Jnz, blank);
    p.opWord(LxiH, monitor.displayCommandPort);
    p.op(MviM, 0x00);  // reset: four parameters follow
    p.op(DcxH);        // the parameter port
    p.op(MviM, machine.screenColumns - 1);
    p.op(MviM, kCompressedRows - 1);  // the top bits 00: one row of vertical retrace
    p.op(MviM, 0x77);                 // underline on line 7, lines 0..7
    // The monitor's value but for its top bit: the monitor offsets the line counter by one, which puts the glyph
    // on lines 1..8 of its 10; rows of 8 lines need the glyph on lines 0..7.
    p.op(MviM, monitor.displayFourthParameter & 0x7F);
    p.op(InxH);
    p.op(MviM, monitor.displayStartCommand);  // start the display with the monitor's DMA bursts
    p.op(MovAM);                              // reading the status clears a retrace flag left from before
    const int retrace = p.here();
    p.op(MovAM);
    p.op(Ani, 0x20);  // the status's interrupt request: a frame has ended
    p.opWord(Jz, retrace);
    p.opWord(LxiH, monitor.dmaModePort);
    p.op(MviM, 0x80);  // channel 2 off while it is loaded
    p.op(MviL, 0x04);  // channel 2's address register
    p.op(MviM, LowByte(frame));
    p.op(MviM, HighByte(frame));
    p.op(InrL);  // its count register: the length less one, the top bits 01 for reading memory
    p.op(MviM, LowByte(frameLength - 1));
    p.op(MviM, HighByte(frameLength - 1) | 0x40);
    p.op(MviL, 0x08);
    p.op(MviM, 0xA4);  // channel 2 on, reloading itself every frame
}

// The program at origin; the compressed frame, when there is one, lies directly below it.
Bytes assemble(const Radio86Monitor& monitor, int origin, Radio86Display display) {
    const bool compressed = display == Radio86Display::Compressed;
    const int frame = origin - compressedFrameLength(Machine(monitor.machine));
    Listing p(origin);
    copyPicture(p, monitor, compressed, frame);
    if (compressed) {
        showCompressedFrame(p, monitor, frame);
    } else if (monitor.displayOffAfterLoad) {
        p.opWord(Call, monitor.resetDisplay);  // the loader left the display dark
    }
    // Hide the cursor: the display controller's cursor goes to row 63, below the last row, so it is never drawn.
    p.opWord(LxiH, monitor.displayCommandPort);
    p.op(MviM, 0x80);  // load cursor: column and row follow
    p.op(DcxH);
    p.op(MviM, 0);
    p.op(MviM, 63);
    p.opWord(Call, monitor.readKey);
    if (compressed) {
        // Back to the monitor's screen, which holds the picture too.
        p.opWord(Call, monitor.resetDisplay);
    }
    if (monitor.warmStartHL) {
        p.opWord(LxiH, *monitor.warmStartHL);
    }
    p.opWord(Jmp, monitor.warmStart);
    return p.code();
}

}  // namespace

std::int32_t Radio86PictureCopyAddress(MachineId machine) {
    return pictureCopyAddress(Radio86MonitorOf(machine));
}

Bytes Radio86MonitorArea(MachineId machine, TapeSignal signal) {
    const Radio86Monitor& monitor = Radio86MonitorOf(machine);
    Bytes area(static_cast<std::size_t>(monitor.loaderReturnAddress - monitor.workingAreaAddress), '\0');
    const auto set = [&](std::int32_t address, int value) {
        area.at(static_cast<std::size_t>(address - monitor.workingAreaAddress)) = static_cast<char>(value);
    };
    for (const MonitorValue& value : monitor.workingValues) {
        set(value.address, value.value);
    }
    set(monitor.polarityFlagAddress, TapePolarityFlag(signal));
    return area;
}

Bytes Radio86DisplayProgram(MachineId machine, Radio86Display display) {
    const Radio86Monitor& monitor = Radio86MonitorOf(machine);
    const std::size_t length = assemble(monitor, 0, display).size();
    return assemble(monitor, pictureCopyAddress(monitor) - static_cast<int>(length), display);
}

Radio86ProgramFile BuildRadio86ProgramFile(MachineId machine, const Bytes& screen, Radio86Display display,
                                           TapeSignal signal) {
    assert(screen.size() == static_cast<std::size_t>(screenLength(Machine(machine))));
    const Bytes program = Radio86DisplayProgram(machine, display);
    Radio86ProgramFile file;
    file.address = Radio86PictureCopyAddress(machine) - static_cast<std::int32_t>(program.size());
    file.data = program + screen + Radio86MonitorArea(machine, signal);
    file.data += static_cast<char>(LowByte(file.address));
    file.data += static_cast<char>(HighByte(file.address));
    return file;
}

Bytes BuildRadio86ProgramTapeImage(MachineId machine, const Bytes& screen, Radio86Display display, TapeSignal signal) {
    const Radio86ProgramFile file = BuildRadio86ProgramFile(machine, screen, display, signal);
    return BuildRadio86TapeImage(file.address, file.data);
}

}  // namespace mikropic
