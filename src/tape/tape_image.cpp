/*
 * Picks, from the machine's description, how a screen becomes a tape file and how long that file
 * may be. Plain files and their limits follow tapeFormat, files that show themselves follow
 * displayPrograms; in each switch the Mikrosha's case breaks out to the return below it. The
 * builders here do not call RequireFreeSizeFits, so the caller of a free-size build does.
 */
#include "tape/tape_image.h"

#include <cassert>

#include "core/error.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_tape.h"

namespace mikropic {

Bytes BuildMachineTapeImage(const MachineDescription& machine, std::int32_t address, const Bytes& screenBlock,
                            const Bytes& displayProgram, bool standardScreen, int columns, int rows) {
    switch (machine.tapeFormat) {
        case TapeFormat::Radio86:
            // BuildRadio86TapeImage takes no display program, grid or standard flag, so a program
            // passed here would be left out of the file; the assert tells of it in debug builds.
            assert(displayProgram.empty());
            if (screenBlock.empty()) {
                throw Error("A " + std::string(machine.name) + " tape image holds at least one cell");
            }
            return BuildRadio86TapeImage(address, screenBlock);
        case TapeFormat::Mikrosha:
            break;
    }
    return BuildTapeImage(address, screenBlock, displayProgram, standardScreen, columns, rows);
}

Bytes WriteScreenTapeImage(const MachineDescription& machine, const Screen& screen) {
    return BuildMachineTapeImage(machine, screen.address, screen.codes, {}, screen.standard, screen.columns,
                                 screen.rows);
}

void RequireFreeSizeFits(const MachineDescription& machine, int columns, int rows) {
    const bool holdsAny = machine.tapeFormat == TapeFormat::Mikrosha;
    // Multiplied in 64 bits, since two large int sides could overflow. 256 x 256 makes exactly
    // 65536 cells and passes; 257 x 256 is refused.
    if (!holdsAny && std::int64_t{columns} * rows > static_cast<std::int64_t>(kAddressSpace)) {
        throw Error("A " + std::string(machine.name) + " tape image holds at most " + std::to_string(kAddressSpace) +
                    " cells, and this picture makes " + std::to_string(columns) + " x " + std::to_string(rows) +
                    "; resize it first");
    }
}

std::size_t LongestTapeImage(const MachineDescription& machine) {
    switch (machine.tapeFormat) {
        case TapeFormat::Radio86:
            return kHeaderLength + kAddressSpace + kRadio86TrailerLength;
        case TapeFormat::Mikrosha:
            break;
    }
    // The free-size file is the longest of this format: 4 + 65536 + 2 + 2 = 65544 bytes.
    return kHeaderLength + kAddressSpace + kGridSizeLength + kClosingLength;
}

Bytes BuildShowingTapeImage(const MachineDescription& machine, const Bytes& screen, bool compressedLines,
                            const DisplayPrograms& programs) {
    switch (machine.displayPrograms) {
        case DisplayProgramSet::Radio86:
            return BuildRadio86ProgramTapeImage(
                screen, compressedLines ? Radio86Display::Compressed : Radio86Display::Plain, programs.Signal);
        case DisplayProgramSet::Mikrosha:
            break;
        case DisplayProgramSet::None:
            assert(false && "a machine without display programs shows nothing itself");
            break;
    }
    // A standard screen's file carries no grid size, so the columns and rows are given as 0.
    return BuildTapeImage(machine.screenAddress, screen, ChosenDisplayProgram(programs, compressedLines), true, 0, 0);
}

}  // namespace mikropic
