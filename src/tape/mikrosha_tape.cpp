#include "tape/mikrosha_tape.h"

#include "core/hex_text.h"
#include "tape/tape_layout.h"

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

}  // namespace mikropic
