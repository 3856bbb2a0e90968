/*
 * Holds one constant description per machine and answers every lookup by walking a single table of
 * them: by id, by option word or by a tape file's extension. Callers get references or ids, never
 * copies of a description. A failed lookup by word or extension is an ordinary empty result,
 * whereas an unknown id throws.
 */
#include "screen/machine.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/error.h"

namespace mikropic {

namespace {

// The derived geometry follows from these numbers: 78 × 30 = 2340 codes from 76D0 end at 7FF3, 78
// − 8 − 64 leaves 6 columns on the right, 30 − 3 − 25 leaves 2 rows below, and the picture is 128
// × 50 block pixels. The designated initialisers must keep the order in which the struct declares
// its members.
const MachineDescription kMikrosha{
    .id = MachineId::Mikrosha,
    .optionName = "mikrosha",
    .name = "Mikrosha",
    .windowName = "Микроша",
    .windowNameGenitive = "Микроши",
    .windowNamePrepositional = "Микроше",
    .windowNameAccusative = "Микрошу",
    .screenAddress = 0x76D0,
    .screenColumns = 78,
    .screenRows = 30,
    // 8 codes left of the picture, 6 right, 3 rows above, 2 below.
    .rowsAbovePicture = 3,
    .columnsLeftOfPicture = 8,
    .pictureColumns = 64,
    .pictureRows = 25,
    .fontPages = 2,
    .fontPageShown = 0,
    .screenAttribute = std::nullopt,
    .tapeFormat = TapeFormat::Mikrosha,
    .extension = "rkm",
    .readExtensions = {"rkm"},
    .tapeHalfBitsPerSecond = 2000,
    .displayPrograms = DisplayProgramSet::Mikrosha,
    .startText = "I at the monitor's prompt loads the file; an autostart file then starts itself",
};

// Seen in the emulator and the monitor's code: the same display controller set up as the Mikrosha's, the same
// screen memory and visible area, the block glyphs at the same codes. Its character generator as emulators
// keep it is one page. Its tape bits are a tenth shorter than the Mikrosha's (MAME plays .rk files at 20
// samples a half-bit at 44 kHz, .rkm files at 22).
const MachineDescription kRadio86{
    .id = MachineId::Radio86,
    .optionName = "radio86",
    .name = "Radio-86RK",
    .windowName = "Радио-86РК",
    .windowNameGenitive = "Радио-86РК",
    .windowNamePrepositional = "Радио-86РК",
    .windowNameAccusative = "Радио-86РК",
    .screenAddress = 0x76D0,
    .screenColumns = 78,
    .screenRows = 30,
    .rowsAbovePicture = 3,
    .columnsLeftOfPicture = 8,
    .pictureColumns = 64,
    .pictureRows = 25,
    .fontPages = 1,
    .fontPageShown = 0,
    .screenAttribute = std::nullopt,
    .tapeFormat = TapeFormat::Radio86,
    .extension = "rk",
    .readExtensions = {"rk", "rkr"},
    .tapeHalfBitsPerSecond = 2200,
    .displayPrograms = DisplayProgramSet::Radio86,
    .startText = "I at the monitor's prompt loads the file; an autostart file then shows itself until a key is pressed",
};

// A description is found only if it is listed here. The order is the one Machines and
// MachineOptionNames give, and MachineOfTapePath takes the first match, so an extension should
// belong to one machine only.
const MachineDescription* const kMachines[] = {&kMikrosha, &kRadio86};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which bytes of non-ASCII names can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return lower;
}

}  // namespace

const MachineDescription& Machine(MachineId id) {
    for (const MachineDescription* machine : kMachines) {
        if (machine->id == id) {
            // Refers to a constant at file scope, so the reference stays valid while the program
            // runs.
            return *machine;
        }
    }
    throw Error("No machine has the id " + std::to_string(static_cast<int>(id)));
}

std::vector<MachineId> Machines() {
    std::vector<MachineId> machines;
    for (const MachineDescription* machine : kMachines) {
        machines.push_back(machine->id);
    }
    return machines;
}

std::optional<MachineId> MachineNamed(std::string_view optionName) {
    for (const MachineDescription* machine : kMachines) {
        // The comparison is exact, letter case included: "Mikrosha" names no machine, "mikrosha"
        // does.
        if (machine->optionName == optionName) {
            return machine->id;
        }
    }
    return std::nullopt;
}

std::optional<MachineId> MachineOfTapePath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "tapes.rk/picture" has no extension.
    // Both kinds of slash count on every platform. "PICTURE.RKM" gives "rkm" and so the Mikrosha;
    // a name ending in a dot gives an empty extension, which matches none.
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
        return std::nullopt;
    }
    const std::string extension = lowerCase(path.substr(dot + 1));
    for (const MachineDescription* machine : kMachines) {
        if (std::find(machine->readExtensions.begin(), machine->readExtensions.end(), extension) !=
            machine->readExtensions.end()) {
            return machine->id;
        }
    }
    return std::nullopt;
}

const std::string& MachineOptionNames() {
    static const std::string names = [] {
        std::string text;
        for (const MachineDescription* machine : kMachines) {
            // The last machine is told by its address in the table: two machines read "a or b",
            // three would read "a, b or c".
            text += (text.empty() ? "" : machine == kMachines[std::size(kMachines) - 1] ? " or " : ", ");
            text += machine->optionName;
        }
        return text;
    }();
    return names;
}

}  // namespace mikropic
