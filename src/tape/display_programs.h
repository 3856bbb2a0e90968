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

// The Mikrosha's two fixed 208-byte display programs, which the file carries in front of its screen at 7600: the
// one that shows the screen in rows of 8 lines and the one that leaves the display as the monitor set it.
struct DisplayPrograms {
    Bytes compressedDisplayProgram;
    Bytes plainDisplayProgram;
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
