#include "editing/tape_screen.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "tape/radio86_tape.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// Where the checksum stands behind a Radio-86RK file's data: past the zero bytes and the E6 the monitor seeks,
// which the inspection has found there.
std::size_t radio86ChecksumOffset(const Bytes& image, const TapeInspection& inspection) {
    std::size_t sync = kHeaderLength + inspection.dataLength;
    while (image[sync] == 0) {
        ++sync;
    }
    return sync + 1;
}

void sealRadio86(Bytes& image, const TapeInspection& inspection) {
    const std::uint16_t checksum = Radio86Checksum(image.substr(kHeaderLength, inspection.dataLength));
    const std::size_t offset = radio86ChecksumOffset(image, inspection);
    image[offset] = static_cast<char>(checksum >> 8);
    image[offset + 1] = static_cast<char>(checksum & 0xFF);
}

// The codes the file holds: the whole grid, but for a Radio-86RK free-size file, whose last row may be short.
std::size_t storedCells(const TapeInspection& inspection) {
    const std::size_t grid = static_cast<std::size_t>(inspection.columns) * static_cast<std::size_t>(inspection.rows);
    return inspection.layout == TapeLayout::FreeSize ? std::min(grid, inspection.dataLength) : grid;
}

}  // namespace

TapeScreen OpenTapeScreen(const Bytes& image, MachineId machine) {
    TapeScreen opened;
    opened.inspection = InspectKnownTapeImage(image, machine);
    opened.image = image;
    Screen screen = ScreenOfInspection(opened.inspection, image);
    screen.codes.resize(static_cast<std::size_t>(screen.columns) * static_cast<std::size_t>(screen.rows), '\0');
    opened.screen = EditedScreen(std::move(screen));
    return opened;
}

Bytes SaveTapeScreen(const TapeScreen& opened, const Bytes& codes) {
    assert(codes.size() == opened.screen.converted().size());
    Bytes image = opened.image;
    const std::size_t stored = storedCells(opened.inspection);
    image.replace(opened.inspection.screenOffset, stored, codes, 0, stored);
    if (opened.inspection.machine->tapeFormat == TapeFormat::Radio86) {
        sealRadio86(image, opened.inspection);
    }
    return image;
}

Bytes EditedTapeImage(const Bytes& image, MachineId machine, const std::vector<CellEdit>& edits) {
    if (edits.empty()) {
        return image;
    }
    TapeScreen opened = OpenTapeScreen(image, machine);
    opened.screen.applyEdits(edits);
    return SaveTapeScreen(opened, opened.screen.codes());
}

}  // namespace mikropic
