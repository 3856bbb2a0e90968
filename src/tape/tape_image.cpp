#include "tape/tape_image.h"

#include <cassert>

#include "core/error.h"
#include "core/hex_text.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_tape.h"

namespace mikropic {

namespace {

// An autostart file's end address must name the last byte it really carries: the monitor's tape loader reads
// exactly up to the end address, and an address past the data (such as 80C3) leaves it waiting for bytes that
// never come, so the program never starts.
std::int32_t autostartEndAddress(std::size_t loadedLength) {
    return OffsetAddress(kDisplayProgramAddress, loadedLength - 1);
}

}  // namespace

Bytes BuildTapeImage(std::int32_t address, const Bytes& screenBlock, const Bytes& displayProgram, bool standardScreen,
                     int columns, int rows) {
    Bytes image;
    Bytes screen = screenBlock;
    if (displayProgram.empty()) {
        image += AddressBytes(address);
        image += AddressBytes(OffsetAddress(address, screenBlock.size() - 1));
    } else {
        screen.append(kAutostartSpaceCount, ' ');
        image += AddressBytes(kDisplayProgramAddress);
        image += AddressBytes(autostartEndAddress(displayProgram.size() + screen.size()));
    }
    image += displayProgram;
    image += screen;
    if (!standardScreen) {
        image += static_cast<char>(columns & 0xFF);
        image += static_cast<char>(rows & 0xFF);
    }
    image.append(kClosingLength, '\0');
    return image;
}

Bytes BuildMachineTapeImage(MachineId machine, std::int32_t address, const Bytes& screenBlock,
                            const Bytes& displayProgram, bool standardScreen, int columns, int rows) {
    switch (Machine(machine).tapeFormat) {
        case TapeFormat::Radio86:
            assert(displayProgram.empty());
            if (screenBlock.empty()) {
                throw Error("A " + std::string(Machine(machine).name) + " tape image holds at least one cell");
            }
            return BuildRadio86TapeImage(address, screenBlock);
        case TapeFormat::Mikrosha:
            break;
    }
    return BuildTapeImage(address, screenBlock, displayProgram, standardScreen, columns, rows);
}

void RequireFreeSizeFits(MachineId machine, int columns, int rows) {
    const bool holdsAny = Machine(machine).tapeFormat == TapeFormat::Mikrosha;
    if (!holdsAny && std::int64_t{columns} * rows > static_cast<std::int64_t>(kAddressSpace)) {
        throw Error("A " + std::string(Machine(machine).name) + " tape image holds at most " +
                    std::to_string(kAddressSpace) + " cells, and this picture makes " + std::to_string(columns) +
                    " x " + std::to_string(rows) + "; resize it first");
    }
}

std::size_t LongestTapeImage(MachineId machine) {
    switch (Machine(machine).tapeFormat) {
        case TapeFormat::Radio86:
            return kHeaderLength + kAddressSpace + kRadio86TrailerLength;
        case TapeFormat::Mikrosha:
            break;
    }
    return kHeaderLength + kAddressSpace + kGridSizeLength + kClosingLength;
}

Bytes BuildShowingTapeImage(MachineId machine, const Bytes& screen, bool compressedLines,
                            const DisplayPrograms& programs) {
    switch (Machine(machine).displayPrograms) {
        case DisplayProgramSet::LoaderReturn:
            return BuildRadio86ProgramTapeImage(
                machine, screen, compressedLines ? Radio86Display::Compressed : Radio86Display::Plain, programs.Signal);
        case DisplayProgramSet::Mikrosha:
            break;
        case DisplayProgramSet::None:
            assert(false && "a machine without display programs shows nothing itself");
            break;
    }
    return BuildTapeImage(kStandardScreenAddress, screen, ChosenDisplayProgram(programs, compressedLines), true, 0, 0);
}

}  // namespace mikropic
