#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "tape/tape_layout.h"

namespace mikropic {

// The tape signal an autostart file is meant to be loaded from. A chain that inverts the signal (some
// recorders, some sound cards) makes the monitor meet the sync byte inverted; it then holds 0x00 as its
// polarity flag instead of 0xFF, and the byte the display program lays over the flag must follow it.
enum class TapeSignal { Standard, Inverted };

// The polarity flag's value for each signal. The monitor sets this flag when it meets the sync byte and XORs it
// into every byte read after it, so the image must carry the very value the monitor already holds; any other
// value garbles the rest of the load.
inline constexpr std::uint8_t kStandardTapePolarity = 0xFF;
inline constexpr std::uint8_t kInvertedTapePolarity = 0x00;

std::uint8_t TapePolarityFlag(TapeSignal signal);

// The two fixed 208-byte images; empty until BuildDisplayPrograms has filled them. The signal they are built
// for also sets the flag in a Radio-86RK file, which carries it outside its program.
struct DisplayPrograms {
    Bytes compressedDisplayProgram;
    Bytes plainDisplayProgram;
    TapeSignal signal = TapeSignal::Standard;
};

// The compressed image or the plain one.
inline const Bytes& ChosenDisplayProgram(const DisplayPrograms& programs, bool compressedLines) {
    return compressedLines ? programs.compressedDisplayProgram : programs.plainDisplayProgram;
}

// Both images for the standard signal, decoded from their hex digit pairs.
DisplayPrograms BuildDisplayPrograms();

// Both images carrying the polarity flag for the given signal; for Standard exactly BuildDisplayPrograms().
DisplayPrograms DisplayProgramsFor(TapeSignal signal);

}  // namespace mikropic
