#include "tape/tape_inspect.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string_view>

#include "core/error.h"
#include "tape/display_programs.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_monitor.h"
#include "tape/radio86_tape.h"
#include "tape/tape_image.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

std::uint8_t byteAt(const Bytes& image, std::size_t offset) {
    return static_cast<std::uint8_t>(image[offset]);
}

std::uint16_t addressAt(const Bytes& image, std::size_t offset) {
    return static_cast<std::uint16_t>(byteAt(image, offset) << 8 | byteAt(image, offset + 1));
}

std::string addressText(std::size_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address & 0xFFFF));
    return text;
}

std::string byteText(std::uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

// "1 <one>" or "<count> <many>".
std::string countText(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The number of bytes from start to end inclusive, 1..65536, as the loader counts them.
std::size_t rangeLength(std::uint16_t start, std::uint16_t end) {
    return static_cast<std::size_t>(static_cast<std::uint16_t>(end - start)) + 1;
}

TapeInspection headerOf(const Bytes& image) {
    TapeInspection inspection;
    inspection.fileLength = image.size();
    if (image.size() >= kHeaderLength) {
        inspection.startAddress = addressAt(image, 0);
        inspection.endAddress = addressAt(image, 2);
    }
    return inspection;
}

void checkClosingBytes(const Bytes& image, TapeInspection& inspection) {
    const std::uint8_t first = byteAt(image, image.size() - 2);
    const std::uint8_t second = byteAt(image, image.size() - 1);
    if (first != 0 || second != 0) {
        inspection.warnings.push_back("the closing bytes are " + byteText(first) + " " + byteText(second) +
                                      ", not 00 00");
    }
}

// Where the program differs from a known image of its length, the byte at the skipped offset aside; npos when it
// does not.
std::size_t firstDifference(std::string_view program, std::string_view known,
                            std::size_t skipped = kTapePolarityFlagOffset) {
    for (std::size_t offset = 0; offset < known.size(); ++offset) {
        if (offset != skipped && program[offset] != known[offset]) {
            return offset;
        }
    }
    return std::string_view::npos;
}

std::string polarityText(std::uint8_t flag) {
    const std::string value = "0x" + byteText(flag);
    if (flag == kStandardTapePolarity) {
        return value + " (standard tape signal)";
    }
    if (flag == kInvertedTapePolarity) {
        return value + " (inverted tape signal)";
    }
    return value + " (neither signal)";
}

void checkAutostartEnd(TapeInspection& inspection) {
    const std::size_t named = rangeLength(inspection.startAddress, inspection.endAddress);
    if (named > kAutostartDataLength) {
        inspection.warnings.push_back("the end address " + addressText(inspection.endAddress) +
                                      " lies past the data, which ends at " + addressText(kAutostartEnd) +
                                      ": the loader waits for " + std::to_string(named - kAutostartDataLength) +
                                      " bytes that never come, so the program never starts");
    } else if (named < kAutostartDataLength) {
        inspection.warnings.push_back("the end address " + addressText(inspection.endAddress) +
                                      " stops short of the data, which ends at " + addressText(kAutostartEnd) +
                                      ": the last " + std::to_string(kAutostartDataLength - named) +
                                      " bytes are not loaded");
    }
}

void checkPolarityFlag(TapeInspection& inspection) {
    const std::uint8_t flag = *inspection.polarityFlag;
    if (flag != kStandardTapePolarity && flag != kInvertedTapePolarity) {
        inspection.warnings.push_back("the tape-polarity flag at 762E is 0x" + byteText(flag) +
                                      ", neither 0xFF (standard tape) nor 0x00 (inverted tape): the loader garbles "
                                      "every byte after it, so the program never starts");
    }
}

void checkSpaces(const Bytes& image, TapeInspection& inspection) {
    for (std::size_t offset = kAutostartSpacesOffset; offset < kAutostartSpacesOffset + kAutostartSpaceCount;
         ++offset) {
        if (image[offset] != ' ') {
            inspection.warnings.push_back("the ten bytes after the screen (7FF4..7FFD) are not all spaces");
            return;
        }
    }
}

std::optional<TapeInspection> asAutostart(const Bytes& image, std::string& reason) {
    if (image.size() != kAutostartImageLength || addressAt(image, 0) != kDisplayProgramAddress) {
        return std::nullopt;
    }
    static const DisplayPrograms known = BuildDisplayPrograms();
    const std::string_view program(image.data() + kHeaderLength, kDisplayProgramLength);
    const std::size_t fromCompressed = firstDifference(program, known.CompressedDisplayProgram);
    const std::size_t fromPlain = firstDifference(program, known.PlainDisplayProgram);
    if (fromCompressed != std::string_view::npos && fromPlain != std::string_view::npos) {
        const std::size_t furthest = std::max(fromCompressed, fromPlain);
        reason =
            "unknown display program: 7600..76CF matches neither the plain nor the compressed image (they part at " +
            addressText(kDisplayProgramAddress + furthest) + ")";
        return std::nullopt;
    }
    TapeInspection inspection = headerOf(image);
    inspection.layout =
        fromCompressed == std::string_view::npos ? TapeLayout::AutostartCompressed : TapeLayout::AutostartPlain;
    inspection.dataLength = kAutostartDataLength;
    inspection.screenOffset = kAutostartScreenOffset;
    inspection.columns = kScreenColumns;
    inspection.rows = kScreenRows;
    inspection.polarityFlag = byteAt(image, kHeaderLength + kTapePolarityFlagOffset);
    checkAutostartEnd(inspection);
    checkPolarityFlag(inspection);
    checkSpaces(image, inspection);
    checkClosingBytes(image, inspection);
    return inspection;
}

std::optional<TapeInspection> asStandardScreen(const Bytes& image) {
    if (image.size() != kStandardImageLength || addressAt(image, 0) != kStandardScreenAddress) {
        return std::nullopt;
    }
    TapeInspection inspection = headerOf(image);
    inspection.layout = TapeLayout::StandardScreen;
    inspection.dataLength = kStandardScreenLength;
    inspection.screenOffset = kHeaderLength;
    inspection.columns = kScreenColumns;
    inspection.rows = kScreenRows;
    if (inspection.endAddress != kStandardScreenEnd) {
        inspection.warnings.push_back("the end address " + addressText(inspection.endAddress) +
                                      " does not close the screen at " + addressText(kStandardScreenEnd));
    }
    checkClosingBytes(image, inspection);
    return inspection;
}

struct Grid {
    std::size_t columns = 0;
    std::size_t rows = 0;
};

// The grids of the given number of cells (one or more) whose sides leave the stored bytes modulo 256, narrowest
// first; at most two, which is enough to tell one from several.
std::vector<Grid> gridsFor(std::size_t cells, std::uint8_t columnsByte, std::uint8_t rowsByte) {
    std::vector<Grid> grids;
    for (std::size_t columns = columnsByte == 0 ? 256 : columnsByte; columns <= cells && grids.size() < 2;
         columns += 256) {
        if (cells % columns == 0 && (cells / columns) % 256 == rowsByte) {
            grids.push_back({columns, cells / columns});
        }
    }
    return grids;
}

std::optional<TapeInspection> asFreeSize(const Bytes& image, std::string& reason) {
    const std::size_t cells = image.size() - kShortestImageLength;
    TapeInspection inspection = headerOf(image);
    const std::size_t range = rangeLength(inspection.startAddress, inspection.endAddress);
    // The header keeps the length of cells that overflow the address space only modulo it, as the converter
    // writes them; any shorter file carries its range exactly, and no range is empty.
    const bool fitsRange = cells == range || (cells > kAddressSpace && cells % kAddressSpace == range % kAddressSpace);
    if (!fitsRange || cells > INT_MAX) {
        return std::nullopt;
    }
    inspection.columnsByte = byteAt(image, kHeaderLength + cells);
    inspection.rowsByte = byteAt(image, kHeaderLength + cells + 1);
    const std::vector<Grid> grids = gridsFor(cells, inspection.columnsByte, inspection.rowsByte);
    if (grids.empty()) {
        reason = "the grid-size bytes " + byteText(inspection.columnsByte) + " " + byteText(inspection.rowsByte) +
                 " fit no grid of the " + countText(cells, "cell code", "cell codes");
        return std::nullopt;
    }
    inspection.layout = TapeLayout::FreeSize;
    inspection.dataLength = cells;
    inspection.screenOffset = kHeaderLength;
    inspection.columns = static_cast<int>(grids.front().columns);
    inspection.rows = static_cast<int>(grids.front().rows);
    if (grids.size() > 1) {
        inspection.warnings.push_back("the grid-size bytes fit more than one grid; taking the narrowest, " +
                                      std::to_string(inspection.columns) + " x " + std::to_string(inspection.rows));
    }
    if (cells > kAddressSpace) {
        inspection.warnings.push_back("the " + std::to_string(cells) +
                                      " cell codes do not fit the 64 KiB address space: the header's range wraps");
    } else if (RunsPastMemoryEnd(inspection.startAddress, static_cast<std::int64_t>(cells))) {
        inspection.warnings.push_back("the " +
                                      RunPastMemoryText(inspection.startAddress, static_cast<std::int64_t>(cells)) +
                                      ": the header's range wraps round to 0000");
    }
    checkClosingBytes(image, inspection);
    return inspection;
}

std::string lengthReason(const Bytes& image) {
    const std::uint16_t start = addressAt(image, 0);
    const std::uint16_t end = addressAt(image, 2);
    return "length " + std::to_string(image.size()) + " fits no layout: free size from " + addressText(start) + " to " +
           addressText(end) + " needs " + std::to_string(rangeLength(start, end) + kShortestImageLength) +
           " bytes, a standard screen " + std::to_string(kStandardImageLength) + ", an autostart file " +
           std::to_string(kAutostartImageLength);
}

TapeInspection noLayout(const Bytes& image, std::string reason) {
    TapeInspection inspection = headerOf(image);
    inspection.reason = std::move(reason);
    return inspection;
}

std::string layoutName(TapeLayout layout) {
    switch (layout) {
        case TapeLayout::FreeSize:
            return "free size";
        case TapeLayout::StandardScreen:
            return "standard screen";
        case TapeLayout::AutostartPlain:
            return "autostart with the plain display program";
        case TapeLayout::AutostartCompressed:
            return "autostart with the compressed display program";
        case TapeLayout::None:
            break;
    }
    return "none";
}

bool isAutostart(TapeLayout layout) {
    return layout == TapeLayout::AutostartPlain || layout == TapeLayout::AutostartCompressed;
}

std::string dataLine(const TapeInspection& inspection) {
    std::string line = "data bytes: " + std::to_string(inspection.dataLength);
    if (isAutostart(inspection.layout) &&
        Machine(inspection.machine).displayPrograms == DisplayProgramSet::LoaderReturn) {
        const std::size_t program = inspection.screenOffset - kHeaderLength;
        line += " (display program " + std::to_string(program) + ", screen " + std::to_string(kStandardScreenLength) +
                ", the monitor's working area and the program's address " +
                std::to_string(inspection.dataLength - program - kStandardScreenLength) + ")";
    } else if (isAutostart(inspection.layout)) {
        line += " (display program " + std::to_string(kDisplayProgramLength) + ", screen " +
                std::to_string(kStandardScreenLength) + ", spaces " + std::to_string(kAutostartSpaceCount) + ")";
    }
    return line;
}

std::string gridLine(const TapeInspection& inspection) {
    std::string line =
        "grid: " + std::to_string(inspection.columns) + " x " + std::to_string(inspection.rows) + " cells";
    if (inspection.layout == TapeLayout::FreeSize && Machine(inspection.machine).tapeFormat == TapeFormat::Radio86) {
        line += " (the format keeps no grid size: " + countText(inspection.dataLength, "cell code", "cell codes") +
                ", drawn " + std::to_string(inspection.columns) + " to a row)";
    } else if (inspection.layout == TapeLayout::FreeSize) {
        line += " (grid-size bytes " + byteText(inspection.columnsByte) + " " + byteText(inspection.rowsByte) + ")";
    } else if (inspection.layout == TapeLayout::AutostartCompressed) {
        line += ", shown as 38 rows of 8 lines";
    }
    return line;
}

// Behind a Radio-86RK file's data the monitor seeks its sync byte again, which one 00 in front finds as surely
// as the two the converter writes; it reads the checksum behind it and nothing after that.
constexpr std::size_t kShortestRadio86Trailer = 1 + 1 + 2;
constexpr std::size_t kShortestRadio86ImageLength = kHeaderLength + 1 + kShortestRadio86Trailer;
constexpr std::uint8_t kRadio86SyncByte = kRadio86Closing[sizeof kRadio86Closing - 1];
constexpr std::size_t kRadio86LeadInLength = sizeof kRadio86Closing - 1;

// Reads the bytes behind the data as the monitor reads them: sets the checksum and the notes, or returns the
// reason they do not fit.
std::string readRadio86Trailer(const Bytes& image, std::size_t range, TapeInspection& inspection) {
    const std::size_t closing = kHeaderLength + range;
    if (image.size() < closing + kShortestRadio86Trailer) {
        return "length " + std::to_string(image.size()) + " does not fit the range " +
               addressText(inspection.startAddress) + ".." + addressText(inspection.endAddress) +
               ", which needs at least " + std::to_string(closing + kShortestRadio86Trailer) + " bytes";
    }
    std::size_t sync = closing;
    while (sync < image.size() && byteAt(image, sync) == 0) {
        ++sync;
    }
    if (sync == closing || sync == image.size() || byteAt(image, sync) != kRadio86SyncByte) {
        return "the bytes after the data are " + byteText(byteAt(image, closing)) + " " +
               byteText(byteAt(image, closing + 1)) + " " + byteText(byteAt(image, closing + 2)) + ", not 00 00 E6";
    }
    const std::size_t checksumOffset = sync + 1;
    if (image.size() < checksumOffset + 2) {
        return "the file ends before the checksum after the E6 at offset " + std::to_string(sync);
    }
    const std::uint16_t stored = addressAt(image, checksumOffset);
    const std::uint16_t sum = Radio86Checksum(image.substr(kHeaderLength, range));
    if (stored != sum) {
        return "the checksum is " + addressText(stored) + ", but the data sum to " + addressText(sum);
    }
    inspection.checksum = stored;
    const std::size_t leadIn = sync - closing;
    if (leadIn != kRadio86LeadInLength) {
        inspection.notes.push_back(countText(leadIn, "zero byte", "zero bytes") +
                                   " before the E6 in front of the checksum, not " +
                                   std::to_string(kRadio86LeadInLength) + "; the monitor finds the E6 all the same");
    }
    if (const std::size_t unread = image.size() - checksumOffset - 2; unread > 0) {
        inspection.notes.push_back(countText(unread, "byte", "bytes") +
                                   " after the checksum, which the monitor does not read");
    }
    return {};
}

// The display program a Radio-86RK file is meant to start, told by its range: one that ends over the loader's
// return address from where one of the programs begins.
std::optional<Radio86Display> radio86ShowingDisplay(const TapeInspection& inspection) {
    if (Machine(inspection.machine).displayPrograms != DisplayProgramSet::LoaderReturn ||
        inspection.endAddress != Radio86MonitorOf(inspection.machine).loaderReturnAddress + 1) {
        return std::nullopt;
    }
    for (const Radio86Display display : {Radio86Display::Plain, Radio86Display::Compressed}) {
        if (inspection.startAddress ==
            Radio86PictureCopyAddress(inspection.machine) -
                static_cast<std::int32_t>(Radio86DisplayProgram(inspection.machine, display).size())) {
            return display;
        }
    }
    return std::nullopt;
}

// Where the byte that loads at the address lies in the file.
std::size_t radio86Offset(const TapeInspection& inspection, std::int32_t address) {
    return kHeaderLength + static_cast<std::size_t>(address - inspection.startAddress);
}

// The monitor's working area must carry the values the monitor needs during the load and after it (the
// polarity flag has a check of its own), and the loader's return address the program's start.
void checkRadio86WorkingArea(const Bytes& image, TapeInspection& inspection) {
    const Radio86Monitor& monitor = Radio86MonitorOf(inspection.machine);
    const Bytes known = Radio86MonitorArea(inspection.machine, TapeSignal::Standard);
    const std::size_t area = radio86Offset(inspection, monitor.workingAreaAddress);
    for (std::size_t k = 0; k < known.size(); ++k) {
        const auto address = static_cast<std::int32_t>(monitor.workingAreaAddress + k);
        if (address != monitor.polarityFlagAddress && image[area + k] != known[k]) {
            inspection.warnings.push_back("the monitor's working area holds " + byteText(byteAt(image, area + k)) +
                                          " at " + addressText(static_cast<std::size_t>(address)) + ", not the " +
                                          byteText(static_cast<std::uint8_t>(known[k])) +
                                          " the monitor needs there: the load or the return to the monitor goes wrong");
            break;
        }
    }
    const std::size_t returnOffset = radio86Offset(inspection, monitor.loaderReturnAddress);
    const auto returnAddress =
        static_cast<std::uint16_t>(byteAt(image, returnOffset) | byteAt(image, returnOffset + 1) << 8);
    if (returnAddress != inspection.startAddress) {
        inspection.warnings.push_back("the loader's return address at " +
                                      addressText(static_cast<std::size_t>(monitor.loaderReturnAddress)) + ".." +
                                      addressText(static_cast<std::size_t>(monitor.loaderReturnAddress + 1)) + " is " +
                                      addressText(returnAddress) + ", not the program's start " +
                                      addressText(inspection.startAddress) + ": the file does not show itself");
    }
}

// Reads a file meant to show itself: its program must be the display's own, as on the Mikrosha.
void inspectRadio86Showing(const Bytes& image, Radio86Display display, TapeInspection& inspection) {
    const Bytes program = Radio86DisplayProgram(inspection.machine, display);
    const std::int32_t pictureCopy = Radio86PictureCopyAddress(inspection.machine);
    const std::size_t differs = firstDifference(std::string_view(image).substr(kHeaderLength, program.size()),
                                                std::string_view(program), std::string_view::npos);
    if (differs != std::string_view::npos) {
        inspection.reason = "unknown display program: " + addressText(inspection.startAddress) + ".." +
                            addressText(pictureCopy - 1) + " differs from the " +
                            (display == Radio86Display::Plain ? "plain" : "compressed") + " one at " +
                            addressText(inspection.startAddress + differs);
        return;
    }
    const MachineDescription& machine = Machine(inspection.machine);
    inspection.layout = display == Radio86Display::Plain ? TapeLayout::AutostartPlain : TapeLayout::AutostartCompressed;
    inspection.screenOffset = radio86Offset(inspection, pictureCopy);
    inspection.rows = machine.screenRows;
    inspection.polarityFlag =
        byteAt(image, radio86Offset(inspection, Radio86MonitorOf(inspection.machine).polarityFlagAddress));
    checkPolarityFlag(inspection);
    checkRadio86WorkingArea(image, inspection);
}

TapeInspection inspectRadio86(const Bytes& image, MachineId machineId) {
    const MachineDescription& machine = Machine(machineId);
    if (image.size() < kShortestRadio86ImageLength) {
        TapeInspection inspection =
            noLayout(image, "too short: " + std::to_string(image.size()) + " bytes, a tape image has at least " +
                                std::to_string(kShortestRadio86ImageLength));
        inspection.machine = machine.id;
        return inspection;
    }
    TapeInspection inspection = headerOf(image);
    inspection.machine = machine.id;
    const std::size_t range = rangeLength(inspection.startAddress, inspection.endAddress);
    inspection.reason = readRadio86Trailer(image, range, inspection);
    if (!inspection.reason.empty()) {
        return inspection;
    }
    inspection.dataLength = range;
    inspection.screenOffset = kHeaderLength;
    inspection.columns = machine.screenColumns;
    const auto screenLength = static_cast<std::size_t>(machine.screenColumns) * machine.screenRows;
    if (const std::optional<Radio86Display> display = radio86ShowingDisplay(inspection)) {
        inspectRadio86Showing(image, *display, inspection);
        return inspection;
    }
    if (inspection.startAddress == machine.screenAddress && range == screenLength) {
        inspection.layout = TapeLayout::StandardScreen;
        inspection.rows = machine.screenRows;
        return inspection;
    }
    inspection.layout = TapeLayout::FreeSize;
    inspection.rows = static_cast<int>((range + inspection.columns - 1) / inspection.columns);
    if (RunsPastMemoryEnd(inspection.startAddress, static_cast<std::int64_t>(range))) {
        inspection.warnings.push_back(
            "the " + RunPastMemoryText(inspection.startAddress, static_cast<std::int64_t>(range), machine.id) +
            ": the header's range wraps round to 0000");
    }
    return inspection;
}

}  // namespace

TapeInspection InspectTapeImage(const Bytes& image, MachineId machine) {
    if (Machine(machine).tapeFormat == TapeFormat::Radio86) {
        return inspectRadio86(image, machine);
    }
    if (image.size() < kShortestImageLength) {
        return noLayout(image, "too short: " + std::to_string(image.size()) + " bytes, a tape image has at least " +
                                   std::to_string(kShortestImageLength));
    }
    std::string programReason;
    std::string gridReason;
    std::vector<TapeInspection> fits;
    for (auto candidate : {asAutostart(image, programReason), asStandardScreen(image), asFreeSize(image, gridReason)}) {
        if (candidate) {
            fits.push_back(std::move(*candidate));
        }
    }
    if (fits.empty()) {
        if (!programReason.empty()) {
            return noLayout(image, programReason);
        }
        return noLayout(image, gridReason.empty() ? lengthReason(image) : gridReason);
    }
    // A file can meet the outer marks of two layouts (a free-size picture loaded at 76D0 with 2338 cells is
    // 2346 bytes long); the one it matches more closely is the one it was written in.
    const TapeInspection* best = &fits.front();
    for (const TapeInspection& fit : fits) {
        if (fit.warnings.size() < best->warnings.size()) {
            best = &fit;
        }
    }
    return *best;
}

bool RunsPastMemoryEnd(std::int64_t start, std::int64_t cells) {
    return start + cells > static_cast<std::int64_t>(kAddressSpace);
}

std::string RunPastMemoryText(std::int64_t start, std::int64_t cells, MachineId machine) {
    return std::to_string(cells) + " cells from " + addressText(static_cast<std::size_t>(start)) +
           " run past FFFF, the end of the " + std::string(Machine(machine).name) + "'s memory";
}

std::string NoLayoutMessage(const TapeInspection& inspection) {
    return "Not a " + std::string(Machine(inspection.machine).name) + " tape image: " + inspection.reason;
}

TapeInspection InspectKnownTapeImage(const Bytes& image, MachineId machine) {
    TapeInspection inspection = InspectTapeImage(image, machine);
    if (inspection.layout == TapeLayout::None) {
        throw Error(NoLayoutMessage(inspection));
    }
    return inspection;
}

std::string InspectionReport(const TapeInspection& inspection) {
    if (inspection.layout == TapeLayout::None) {
        return NoLayoutMessage(inspection) + "\n";
    }
    std::string report;
    if (inspection.machine != MachineId::Mikrosha) {
        report += "machine: " + std::string(Machine(inspection.machine).name) + "\n";
    }
    report += "layout: " + layoutName(inspection.layout) + "\n";
    report += "start address: " + addressText(inspection.startAddress) + "\n";
    report += "end address: " + addressText(inspection.endAddress) + "\n";
    report += dataLine(inspection) + "\n";
    report += gridLine(inspection) + "\n";
    if (inspection.polarityFlag) {
        report += "tape-polarity flag: " + polarityText(*inspection.polarityFlag) + "\n";
    }
    if (inspection.checksum) {
        report += "checksum: " + addressText(*inspection.checksum) + " (matches the data)\n";
    }
    for (const std::string& note : inspection.notes) {
        report += "note: " + note + "\n";
    }
    for (const std::string& warning : inspection.warnings) {
        report += "warning: " + warning + "\n";
    }
    report += inspection.warnings.empty() ? "consistent: yes\n" : "consistent: no\n";
    return report;
}

}  // namespace mikropic
