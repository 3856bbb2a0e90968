#pragma once

#include <string>

#include "screen/machine.h"

namespace mikropic {

// The border around the standard screen's picture area; the values are the radio group's item indices.
enum class BorderChoice { Black = 0, White = 1 };

// The save options as they stand when Ok is pressed.
struct SaveOptions {
    std::string AddressText;
    bool StandardScreen = false;
    BorderChoice Border = BorderChoice::Black;
    bool Autostart = false;
    bool CompressLines = false;
    // The machine the file is for: its tape format, its extension and its display programs.
    MachineId Machine = kDefaultMachine;
};

// Whether the machine has a display program that a file can carry.
inline bool HasDisplayPrograms(const MachineDescription& machine) {
    return machine.displayPrograms != DisplayProgramSet::None;
}
inline bool HasDisplayPrograms(MachineId machine) {
    return HasDisplayPrograms(Machine(machine));
}

// Whether the file shows itself when loaded: standard screen, picture program and autostart all set, on a
// machine with a display program: the options' own machine, or the one the file is written for.
inline bool ShowsItself(const SaveOptions& options, const MachineDescription& machine) {
    return options.StandardScreen && options.Autostart && HasDisplayPrograms(machine);
}
inline bool ShowsItself(const SaveOptions& options) {
    return ShowsItself(options, Machine(options.Machine));
}

// Whether the file shows itself with the compressed display program (rows of 8 lines): standard screen,
// picture program, autostart and compress lines all set.
inline bool ShowsCompressedLines(const SaveOptions& options) {
    return ShowsItself(options) && options.CompressLines;
}

}  // namespace mikropic
