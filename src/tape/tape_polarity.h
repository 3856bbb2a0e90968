#pragma once

#include <cstdint>

#include "tape/display_programs.h"

namespace mikropic {

// The tape signal an autostart file is meant to be loaded from. A chain that inverts the signal (some
// recorders, some sound cards) makes the monitor meet the sync byte inverted; it then holds 0x00 as its
// polarity flag instead of 0xFF, and the byte the display program lays over the flag must follow it.
enum class TapeSignal { Standard, Inverted };

// The flag for the inverted signal; kStandardTapePolarity is the one for the standard signal.
inline constexpr std::uint8_t kInvertedTapePolarity = 0x00;

std::uint8_t TapePolarityFlag(TapeSignal signal);

// Both display programs carrying the polarity flag for the given signal; for Standard exactly
// BuildDisplayPrograms().
DisplayPrograms DisplayProgramsFor(TapeSignal signal);

}  // namespace mikropic
