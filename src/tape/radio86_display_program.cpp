#include "tape/radio86_display_program.h"

#include <cassert>

#include "screen/machine.h"
#include "tape/radio86_tape.h"

namespace mikropic {

namespace {

// The monitor's entry points the program calls, read from its ROM's jump table and code:
// F803 waits for a key and returns its code in A; F82D resets the display controller and the DMA controller to
// the monitor's screen (30 rows of 10 lines from 76D0); F86C is the warm start: it resets the stack to 76CF,
// prints CR, LF and "-->" at the cursor kept in 7600..7603 and reads a command.
constexpr int kMonitorReadKey = 0xF803;
constexpr int kMonitorResetDisplay = 0xF82D;
constexpr int kMonitorWarmStart = 0xF86C;

// The display controller (8275) and the DMA controller (8257) as the monitor addresses them.
constexpr int kDisplayCommandPort = 0xC001;
constexpr int kDmaModePort = 0xE008;

const MachineDescription& radio86() {
    return Machine(MachineId::Radio86);
}

// The compressed frame: 38 rows of 78 codes, the picture's 30 rows and eight blank ones.
constexpr int kCompressedRows = 38;

int compressedFrameLength() {
    return kCompressedRows * radio86().screenColumns;
}

// The values of the monitor's working area (7600..76C6) that matter; every other byte is 00, as the monitor's
// cold start leaves it. The loader reads 762E and 762F for every byte after them, so those two must be what the
// monitor already holds, or the rest of the load is garbled.
constexpr int kCursorRow = 26;    // the warm start's LF then puts "-->" on the picture's last row, scrolling nothing
constexpr int kNoKeyHeld = 0xFF;  // 7609: the last key seen, none
constexpr int kMonitorStackTop = 0x76CF;  // 761C..761D: the stack the `G` and `X` commands restore
constexpr int kJumpOpcode = 0xC3;         // 7626: the JMP that `G` runs through, its address after it
constexpr int kReadDelay = 0x2A;          // 762F: the bit delay of the tape reading, as the cold start sets it
constexpr int kWriteDelay = 0x1D;         // 7630: the same for writing
constexpr int kMemoryTop = 0x75FF;        // 7631..7632: the top of the user's memory, as the cold start sets it

int low(int word) {
    return word & 0xFF;
}

int high(int word) {
    return (word >> 8) & 0xFF;
}

// An 8080 listing being assembled at a fixed address.
class Listing {
  public:
    explicit Listing(int origin) : m_origin(origin) {}

    int here() const { return m_origin + static_cast<int>(m_code.size()); }
    const Bytes& code() const { return m_code; }

    void op(int opcode) { m_code += static_cast<char>(opcode); }
    void op(int opcode, int byte) {
        op(opcode);
        op(byte & 0xFF);
    }
    void opWord(int opcode, int word) {
        op(opcode);
        op(low(word));
        op(high(word));
    }

  private:
    int m_origin;
    Bytes m_code;
};

// 8080 opcodes the program uses.
enum Opcode : int {
    LxiB = 0x01,
    StaxB = 0x02,
    InxB = 0x03,
    LxiD = 0x11,
    StaxD = 0x12,
    InxD = 0x13,
    DcxD = 0x1B,
    LxiH = 0x21,
    InxH = 0x23,
    DcxH = 0x2B,
    InrL = 0x2C,
    MviL = 0x2E,
    MviM = 0x36,
    MovAB = 0x78,
    MovAD = 0x7A,
    MovAH = 0x7C,
    MovAM = 0x7E,
    XraA = 0xAF,
    OraE = 0xB3,
    Jnz = 0xC2,
    Jmp = 0xC3,
    Jz = 0xCA,
    Call = 0xCD,
    Ani = 0xE6,
    Cpi = 0xFE,
};

// The program at origin; the compressed frame, when there is one, lies directly below it.
Bytes assemble(int origin, Radio86Display display) {
    const bool compressed = display == Radio86Display::Compressed;
    const MachineDescription& machine = radio86();
    const int frame = origin - compressedFrameLength();
    Listing p(origin);
    // Copy the picture from the file to the screen (and to the compressed frame), one code at a time, until the
    // source reaches the monitor's working area.
    p.opWord(LxiH, Radio86PictureCopyAddress());
    p.opWord(LxiD, machine.screenAddress);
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
    p.op(Cpi, high(kRadio86MonitorAreaAddress));
    p.opWord(Jnz, copy);
    if (compressed) {
        // Blank the eight rows below the picture in the frame: BC already points at them.
        p.opWord(LxiD, compressedFrameLength() - machine.screenLength());
        const int blank = p.here();
        p.op(XraA);
        p.op(StaxB);
        p.op(InxB);
        p.op(DcxD);
        p.op(MovAD);
        p.op(OraE);
        p.opWord(Jnz, blank);
        // The monitor's own display set-up (F82D) with four values changed: reset the display controller for
        // 78 codes a row, 38 rows with one row of vertical retrace, 8 lines a row with the underline on the
        // last, lines counted from the row's first; start it; at its next retrace point DMA channel 2 at the
        // frame.
        p.opWord(LxiH, kDisplayCommandPort);
        p.op(MviM, 0x00);  // reset: four parameters follow
        p.op(DcxH);        // the parameter port
        p.op(MviM, machine.screenColumns - 1);
        p.op(MviM, kCompressedRows - 1);  // the top bits 00: one row of vertical retrace
        p.op(MviM, 0x77);                 // underline on line 7, lines 0..7
        // The monitor's 93 but for its top bit: the monitor offsets the line counter by one, which puts the glyph
        // on lines 1..8 of its 10; rows of 8 lines need the glyph on lines 0..7.
        p.op(MviM, 0x13);
        p.op(InxH);
        p.op(MviM, 0x27);  // start the display with the monitor's DMA bursts
        p.op(MovAM);       // reading the status clears a retrace flag left from before
        const int retrace = p.here();
        p.op(MovAM);
        p.op(Ani, 0x20);  // the status's interrupt request: a frame has ended
        p.opWord(Jz, retrace);
        p.opWord(LxiH, kDmaModePort);
        p.op(MviM, 0x80);  // channel 2 off while it is loaded
        p.op(MviL, 0x04);  // channel 2's address register
        p.op(MviM, low(frame));
        p.op(MviM, high(frame));
        p.op(InrL);  // its count register: the length less one, the top bits 01 for reading memory
        p.op(MviM, low(compressedFrameLength() - 1));
        p.op(MviM, high(compressedFrameLength() - 1) | 0x40);
        p.op(MviL, 0x08);
        p.op(MviM, 0xA4);  // channel 2 on, reloading itself every frame
    }
    // Hide the cursor: the display controller's cursor goes to row 63, below the last row, so it is never drawn.
    p.opWord(LxiH, kDisplayCommandPort);
    p.op(MviM, 0x80);  // load cursor: column and row follow
    p.op(DcxH);
    p.op(MviM, 0);
    p.op(MviM, 63);
    p.opWord(Call, kMonitorReadKey);
    if (compressed) {
        // Back to the monitor's screen, which holds the picture too.
        p.opWord(Call, kMonitorResetDisplay);
    }
    p.opWord(Jmp, kMonitorWarmStart);
    return p.code();
}

}  // namespace

Bytes Radio86MonitorArea(TapeSignal signal) {
    Bytes area(kRadio86LoaderReturnAddress - kRadio86MonitorAreaAddress, '\0');
    const auto set = [&area](int address, int value) {
        area.at(static_cast<std::size_t>(address - kRadio86MonitorAreaAddress)) = static_cast<char>(value);
    };
    const MachineDescription& machine = radio86();
    const int cursorColumn = machine.columnsLeftOfPicture;
    const int cursorAddress = machine.screenAddress + kCursorRow * machine.screenColumns + cursorColumn;
    set(0x7600, low(cursorAddress));
    set(0x7601, high(cursorAddress));
    set(0x7602, cursorColumn);
    set(0x7603, kCursorRow);
    set(0x7609, kNoKeyHeld);
    set(0x761C, low(kMonitorStackTop));
    set(0x761D, high(kMonitorStackTop));
    set(0x7626, kJumpOpcode);
    set(kRadio86TapePolarityFlagAddress, TapePolarityFlag(signal));
    set(0x762F, kReadDelay);
    set(0x7630, kWriteDelay);
    set(0x7631, low(kMemoryTop));
    set(0x7632, high(kMemoryTop));
    return area;
}

std::int32_t Radio86PictureCopyAddress() {
    return kRadio86MonitorAreaAddress - radio86().screenLength();
}

Bytes Radio86DisplayProgram(Radio86Display display) {
    const std::size_t length = assemble(0, display).size();
    return assemble(Radio86PictureCopyAddress() - static_cast<int>(length), display);
}

Radio86ProgramFile BuildRadio86ProgramFile(const Bytes& screen, Radio86Display display, TapeSignal signal) {
    assert(screen.size() == static_cast<std::size_t>(radio86().screenLength()));
    const Bytes program = Radio86DisplayProgram(display);
    Radio86ProgramFile file;
    file.Address = Radio86PictureCopyAddress() - static_cast<std::int32_t>(program.size());
    file.Data = program + screen + Radio86MonitorArea(signal);
    file.Data += static_cast<char>(low(file.Address));
    file.Data += static_cast<char>(high(file.Address));
    return file;
}

Bytes BuildRadio86ProgramTapeImage(const Bytes& screen, Radio86Display display, TapeSignal signal) {
    const Radio86ProgramFile file = BuildRadio86ProgramFile(screen, display, signal);
    return BuildRadio86TapeImage(file.Address, file.Data);
}

}  // namespace mikropic
