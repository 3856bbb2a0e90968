/*
 * Hands a file's bytes to the inspector of the machine's format and answers questions about what
 * it found. InspectTapeImage reports unknown bytes as layout None; InspectKnownTapeImage turns
 * that into an Error, and ReadScreenTapeImage goes through it before it takes the screen out. An
 * inspection keeps offsets and not the cells, so ScreenOfInspection must get the same image that
 * was inspected.
 */
#include "tape/tape_inspect.h"

#include <algorithm>

#include "core/error.h"
#include "tape/inspection_reading.h"
#include "tape/mikrosha_tape_inspect.h"
#include "tape/radio86_tape_inspect.h"
#include "tape/tape_layout.h"

namespace mikropic {

TapeInspection InspectTapeImage(const Bytes& image, const MachineDescription& machine) {
    switch (machine.tapeFormat) {
        case TapeFormat::Radio86:
            return InspectRadio86TapeImage(image, machine);
        case TapeFormat::Mikrosha:
            break;
    }
    return InspectMikroshaTapeImage(image, machine);
}

TapeInspection InspectTapeImage(const Bytes& image, MachineId machine) {
    return InspectTapeImage(image, Machine(machine));
}

Screen ScreenOfInspection(const TapeInspection& inspection, const Bytes& image) {
    Screen screen;
    if (inspection.layout == TapeLayout::None) {
        return screen;
    }
    screen.standard = inspection.layout != TapeLayout::FreeSize;
    // An autostart file's header starts at its display program, 7600, and not at the screen, so
    // only a free-size file's start address is the screen's.
    screen.address = screen.standard ? inspection.machine->screenAddress : inspection.startAddress;
    screen.columns = inspection.columns;
    screen.rows = inspection.rows;
    const std::size_t cells = static_cast<std::size_t>(screen.columns) * static_cast<std::size_t>(screen.rows);
    // The smaller count is right for both kinds of file: an autostart file's dataLength also
    // counts its program and spaces, while a last row may be partly filled, as when 100 cells in
    // two rows of 78 give 100 codes and not 156.
    screen.codes = image.substr(inspection.screenOffset, std::min(cells, inspection.dataLength));
    return screen;
}

Screen ReadScreenTapeImage(const Bytes& image, const MachineDescription& machine) {
    return ScreenOfInspection(InspectKnownTapeImage(image, machine), image);
}

bool RunsPastMemoryEnd(std::int64_t start, std::int64_t cells) {
    // Cells that end on FFFF itself still fit: 256 from FF00 do not run past, 257 do.
    return start + cells > static_cast<std::int64_t>(kAddressSpace);
}

std::string RunPastMemoryText(std::int64_t start, std::int64_t cells, const MachineDescription& machine) {
    return std::to_string(cells) + " cells from " + AddressText(static_cast<std::size_t>(start)) +
           " run past FFFF, the end of the " + std::string(machine.name) + "'s memory";
}

// Reads through inspection.machine, which is null in an inspection that no inspector has filled.
std::string NoLayoutMessage(const TapeInspection& inspection) {
    return "Not a " + std::string(inspection.machine->name) + " tape image: " + inspection.reason;
}

TapeInspection InspectKnownTapeImage(const Bytes& image, const MachineDescription& machine) {
    TapeInspection inspection = InspectTapeImage(image, machine);
    if (inspection.layout == TapeLayout::None) {
        throw Error(NoLayoutMessage(inspection));
    }
    return inspection;
}

TapeInspection InspectKnownTapeImage(const Bytes& image, MachineId machine) {
    return InspectKnownTapeImage(image, Machine(machine));
}

}  // namespace mikropic
