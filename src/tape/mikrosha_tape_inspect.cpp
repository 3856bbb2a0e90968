/*
 * Recognises which of three layouts a Mikrosha tape file is in and reports what is odd about it.
 * InspectMikroshaTapeImage turns away files that are too short, then tries the autostart, standard
 * screen and free-size readings on the same bytes. A reading yields nothing when its outer marks
 * do not fit, while lesser oddities become warnings in the inspection it returns. The number of
 * warnings then decides between readings that both fit, so a warning added to one check can change
 * the layout chosen.
 */
#include "tape/mikrosha_tape_inspect.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

#include "tape/display_programs.h"
#include "tape/inspection_reading.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// An autostart file: the display program at 7600, directly in front of the screen, and ten spaces after it.
std::size_t autostartDataLength(const MachineDescription& machine) {
    // For a screen of 2340 codes this is 208 + 2340 + 10 = 2558 bytes. The header and the closing
    // bytes stay out of it, because the end address counts the data alone.
    return kDisplayProgramLength + static_cast<std::size_t>(machine.screenLength()) + kAutostartSpaceCount;
}

std::size_t autostartImageLength(const MachineDescription& machine) {
    return kHeaderLength + autostartDataLength(machine) + kClosingLength;
}

std::size_t standardImageLength(const MachineDescription& machine) {
    return kHeaderLength + static_cast<std::size_t>(machine.screenLength()) + kClosingLength;
}

// Reads the last two bytes, so the image's length must be settled before the call, as it is in the
// three readings.
void checkClosingBytes(const Bytes& image, TapeInspection& inspection) {
    const std::uint8_t first = ByteAt(image, image.size() - 2);
    const std::uint8_t second = ByteAt(image, image.size() - 1);
    if (first != 0 || second != 0) {
        inspection.warnings.push_back("the closing bytes are " + ByteText(first) + " " + ByteText(second) +
                                      ", not 00 00");
    }
}

// Relies on asAutostart having matched the start address 7600. With a screen of 2340 codes the
// data ends at 7FFD; an end address of 80C3 names 2756 bytes, 198 more than the 2558 there are.
void checkAutostartEnd(TapeInspection& inspection, const MachineDescription& machine) {
    const std::size_t named = RangeLength(inspection.startAddress, inspection.endAddress);
    const std::size_t data = autostartDataLength(machine);
    const std::string end = AddressText(static_cast<std::size_t>(OffsetAddress(kDisplayProgramAddress, data - 1)));
    // An end address below the start lands here too, since its range wraps: 75FF counts as 65536
    // bytes.
    if (named > data) {
        inspection.warnings.push_back("the end address " + AddressText(inspection.endAddress) +
                                      " lies past the data, which ends at " + end + ": the loader waits for " +
                                      std::to_string(named - data) +
                                      " bytes that never come, so the program never starts");
    } else if (named < data) {
        inspection.warnings.push_back("the end address " + AddressText(inspection.endAddress) +
                                      " stops short of the data, which ends at " + end + ": the last " +
                                      std::to_string(data - named) + " bytes are not loaded");
    }
}

void checkSpaces(const Bytes& image, TapeInspection& inspection, const MachineDescription& machine) {
    const std::size_t spaces = kAutostartScreenOffset + static_cast<std::size_t>(machine.screenLength());
    for (std::size_t offset = spaces; offset < spaces + kAutostartSpaceCount; ++offset) {
        if (image[offset] != ' ') {
            const auto first = static_cast<std::size_t>(machine.screenEnd() + 1);
            inspection.warnings.push_back("the ten bytes after the screen (" + AddressText(first) + ".." +
                                          AddressText(first + kAutostartSpaceCount - 1) + ") are not all spaces");
            // One warning stands for all ten bytes; one for each would weigh against this reading
            // when the warnings are counted.
            return;
        }
    }
}

// The reason is filled in only when the machine, the length and the start address all point to an
// autostart file but its program is unknown. The first refusal leaves it empty, and the caller
// tells the two cases apart by that.
std::optional<TapeInspection> asAutostart(const Bytes& image, const MachineDescription& machine, std::string& reason) {
    if (machine.displayPrograms != DisplayProgramSet::Mikrosha || image.size() != autostartImageLength(machine) ||
        AddressAt(image, 0) != kDisplayProgramAddress) {
        return std::nullopt;
    }
    static const DisplayPrograms known = BuildDisplayPrograms();
    const std::string_view program(image.data() + kHeaderLength, kDisplayProgramLength);
    // The polarity flag is left out of both comparisons, so a file made for an inverted tape still
    // matches; CheckPolarityFlag judges its value later.
    const std::size_t fromCompressed =
        FirstDifference(program, known.CompressedDisplayProgram, kTapePolarityFlagOffset);
    const std::size_t fromPlain = FirstDifference(program, known.PlainDisplayProgram, kTapePolarityFlagOffset);
    if (fromCompressed != std::string_view::npos && fromPlain != std::string_view::npos) {
        // Names the place where the closer image parts from the program: differing from one at
        // offset 10 hex and from the other at 45 hex, it reports 7645.
        const std::size_t furthest = std::max(fromCompressed, fromPlain);
        reason =
            "unknown display program: 7600..76CF matches neither the plain nor the compressed image (they part at " +
            AddressText(kDisplayProgramAddress + furthest) + ")";
        return std::nullopt;
    }
    TapeInspection inspection = HeaderOf(image, machine);
    inspection.layout =
        fromCompressed == std::string_view::npos ? TapeLayout::AutostartCompressed : TapeLayout::AutostartPlain;
    inspection.dataLength = autostartDataLength(machine);
    inspection.dataParts = "display program " + std::to_string(kDisplayProgramLength) + ", screen " +
                           std::to_string(machine.screenLength()) + ", spaces " + std::to_string(kAutostartSpaceCount);
    inspection.screenOffset = kAutostartScreenOffset;
    inspection.columns = machine.screenColumns;
    inspection.rows = machine.screenRows;
    // Must come before CheckPolarityFlag, which reads the flag from here.
    inspection.polarityFlag = ByteAt(image, kHeaderLength + kTapePolarityFlagOffset);
    checkAutostartEnd(inspection, machine);
    CheckPolarityFlag(inspection, kDisplayProgramAddress + kTapePolarityFlagOffset);
    checkSpaces(image, inspection, machine);
    checkClosingBytes(image, inspection);
    return inspection;
}

std::optional<TapeInspection> asStandardScreen(const Bytes& image, const MachineDescription& machine) {
    if (image.size() != standardImageLength(machine) || AddressAt(image, 0) != machine.screenAddress) {
        return std::nullopt;
    }
    TapeInspection inspection = HeaderOf(image, machine);
    inspection.layout = TapeLayout::StandardScreen;
    inspection.dataLength = static_cast<std::size_t>(machine.screenLength());
    inspection.screenOffset = kHeaderLength;
    inspection.columns = machine.screenColumns;
    inspection.rows = machine.screenRows;
    // A wrong end address does not refuse the layout. It costs a warning, which lets a free-size
    // reading win if that one explains the header.
    if (inspection.endAddress != static_cast<std::uint16_t>(machine.screenEnd())) {
        inspection.warnings.push_back("the end address " + AddressText(inspection.endAddress) +
                                      " does not close the screen at " +
                                      AddressText(static_cast<std::size_t>(machine.screenEnd())));
    }
    checkClosingBytes(image, inspection);
    return inspection;
}

// A possible picture size; columns times rows is exactly the number of cells.
struct Grid {
    std::size_t columns = 0;
    std::size_t rows = 0;
};

// The grids of the given number of cells (one or more) whose sides leave the stored bytes modulo 256, narrowest
// first; at most two, which is enough to tell one from several.
std::vector<Grid> gridsFor(std::size_t cells, std::uint8_t columnsByte, std::uint8_t rowsByte) {
    std::vector<Grid> grids;
    // A stored 00 stands for 256, 512 and so on; starting at 256 also keeps zero from becoming the
    // divisor. For 257 cells with the bytes 01 01, both 1 x 257 and 257 x 1 fit, and the search
    // stops there.
    for (std::size_t columns = columnsByte == 0 ? 256 : columnsByte; columns <= cells && grids.size() < 2;
         columns += 256) {
        if (cells % columns == 0 && (cells / columns) % 256 == rowsByte) {
            grids.push_back({columns, cells / columns});
        }
    }
    return grids;
}

std::optional<TapeInspection> asFreeSize(const Bytes& image, const MachineDescription& machine, std::string& reason) {
    // The subtraction would wrap for a shorter image, so the length test in
    // InspectMikroshaTapeImage has to come first. What remains after the header, the grid-size
    // bytes and the closing bytes is taken as cell codes.
    const std::size_t cells = image.size() - kShortestImageLength;
    TapeInspection inspection = HeaderOf(image, machine);
    const std::size_t range = RangeLength(inspection.startAddress, inspection.endAddress);
    // The header keeps the length of cells that overflow the address space only modulo it, as the converter
    // writes them; any shorter file carries its range exactly, and no range is empty.
    const bool fitsRange = cells == range || (cells > kAddressSpace && cells % kAddressSpace == range % kAddressSpace);
    // For example, 70000 cells need a header range of 4464, which is 70000 - 65536. The INT_MAX
    // limit lets the columns and rows, neither larger than the cells, be narrowed to int below.
    if (!fitsRange || cells > INT_MAX) {
        return std::nullopt;
    }
    inspection.columnsByte = ByteAt(image, kHeaderLength + cells);
    inspection.rowsByte = ByteAt(image, kHeaderLength + cells + 1);
    const std::vector<Grid> grids = gridsFor(cells, inspection.columnsByte, inspection.rowsByte);
    if (grids.empty()) {
        reason = "the grid-size bytes " + ByteText(inspection.columnsByte) + " " + ByteText(inspection.rowsByte) +
                 " fit no grid of the " + CountText(cells, "cell code", "cell codes");
        return std::nullopt;
    }
    inspection.layout = TapeLayout::FreeSize;
    inspection.dataLength = cells;
    inspection.screenOffset = kHeaderLength;
    inspection.columns = static_cast<int>(grids.front().columns);
    inspection.rows = static_cast<int>(grids.front().rows);
    inspection.gridNote = "grid-size bytes " + ByteText(inspection.columnsByte) + " " + ByteText(inspection.rowsByte);
    if (grids.size() > 1) {
        inspection.warnings.push_back("the grid-size bytes fit more than one grid; taking the narrowest, " +
                                      std::to_string(inspection.columns) + " x " + std::to_string(inspection.rows));
    }
    // At most one of these two range warnings is added, so a wrapped range counts once when
    // readings are compared.
    if (cells > kAddressSpace) {
        inspection.warnings.push_back("the " + std::to_string(cells) +
                                      " cell codes do not fit the 64 KiB address space: the header's range wraps");
    } else if (RunsPastMemoryEnd(inspection.startAddress, static_cast<std::int64_t>(cells))) {
        inspection.warnings.push_back(
            "the " + RunPastMemoryText(inspection.startAddress, static_cast<std::int64_t>(cells), machine) +
            ": the header's range wraps round to 0000");
    }
    checkClosingBytes(image, inspection);
    return inspection;
}

// The last resort when no reading left a reason of its own. The free-size length is worked out
// from the header's range: 76D0..7FF1 is 2338 cells, so the file would need 2346 bytes.
std::string lengthReason(const Bytes& image, const MachineDescription& machine) {
    const std::uint16_t start = AddressAt(image, 0);
    const std::uint16_t end = AddressAt(image, 2);
    std::string reason = "length " + std::to_string(image.size()) + " fits no layout: free size from " +
                         AddressText(start) + " to " + AddressText(end) + " needs " +
                         std::to_string(RangeLength(start, end) + kShortestImageLength) + " bytes, a standard screen " +
                         std::to_string(standardImageLength(machine));
    if (machine.displayPrograms == DisplayProgramSet::Mikrosha) {
        reason += ", an autostart file " + std::to_string(autostartImageLength(machine));
    }
    return reason;
}

}  // namespace

TapeInspection InspectMikroshaTapeImage(const Bytes& image, const MachineDescription& machine) {
    if (image.size() < kShortestImageLength) {
        return NoLayout(image, machine, TooShortReason(image.size(), kShortestImageLength));
    }
    std::string programReason;
    std::string gridReason;
    std::vector<TapeInspection> fits;
    // The list is evaluated left to right and in full before the loop body runs, so both reasons
    // are settled by the time they are read. Its order also decides ties below.
    for (auto candidate : {asAutostart(image, machine, programReason), asStandardScreen(image, machine),
                           asFreeSize(image, machine, gridReason)}) {
        if (candidate) {
            fits.push_back(std::move(*candidate));
        }
    }
    if (fits.empty()) {
        // An unknown program comes first: the exact autostart length and start address say more
        // about the file than grid-size bytes that do not fit.
        if (!programReason.empty()) {
            return NoLayout(image, machine, programReason);
        }
        return NoLayout(image, machine, gridReason.empty() ? lengthReason(image, machine) : gridReason);
    }
    // A file can meet the outer marks of two layouts (a free-size picture loaded at 76D0 with 2338 cells is
    // 2346 bytes long); the one it matches more closely is the one it was written in.
    const TapeInspection* best = &fits.front();
    // The strict comparison keeps the earlier reading on a tie. In the example above, the standard
    // reading warns that the end address 7FF1 is not 7FF3; the free-size one has no such warning
    // and wins if its grid is the only one that fits.
    for (const TapeInspection& fit : fits) {
        if (fit.warnings.size() < best->warnings.size()) {
            best = &fit;
        }
    }
    return *best;
}

}  // namespace mikropic
