/*
 * Tells what a Radio-86RK tape image holds by walking it from front to back: the header's
 * addresses give the range, the trailer behind the data must be sound, and only then is the range
 * matched against the known layouts. One TapeInspection travels by reference through the helpers.
 * A failure fills its reason and ends the walk, while oddities that still leave the file readable
 * become notes or warnings. The layouts are tried from the most particular to the loosest, so
 * whatever is neither a file that shows itself nor the standard screen ends as free size.
 */
#include "tape/radio86_tape_inspect.h"

#include <optional>
#include <string_view>

#include "tape/display_programs.h"
#include "tape/inspection_reading.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_tape.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// Behind a Radio-86RK file's data the monitor seeks its sync byte again, which one 00 in front finds as surely
// as the two the converter writes; it reads the checksum behind it and nothing after that.
constexpr std::size_t kShortestTrailer = 1 + 1 + 2;
// At least one data byte is required, which is also the least Radio86Checksum accepts.
constexpr std::size_t kShortestRadio86ImageLength = kHeaderLength + 1 + kShortestTrailer;
// Taken from the writer's closing bytes so that reader and writer agree: the last of them is the
// sync byte E6, and the two before it are the usual lead-in.
constexpr std::uint8_t kSyncByte = kRadio86Closing[sizeof kRadio86Closing - 1];
constexpr std::size_t kLeadInLength = sizeof kRadio86Closing - 1;

// Reads the bytes behind the data as the monitor reads them: sets the checksum and the notes, or returns the
// reason they do not fit.
std::string readTrailer(const Bytes& image, std::size_t range, TapeInspection& inspection) {
    // Offset of the first byte behind the data; every later position in the trailer is counted
    // from here.
    const std::size_t closing = kHeaderLength + range;
    // Must come first: it guarantees that the whole data range is present for the sum, and that
    // the three bytes quoted in the message about the closing exist.
    if (image.size() < closing + kShortestTrailer) {
        return "length " + std::to_string(image.size()) + " does not fit the range " +
               AddressText(inspection.startAddress) + ".." + AddressText(inspection.endAddress) +
               ", which needs at least " + std::to_string(closing + kShortestTrailer) + " bytes";
    }
    std::size_t sync = closing;
    // Stops at the first byte that is not 00: for 00 00 00 E6 that is closing + 3. Zeros up to the
    // end of the file leave sync at image.size().
    while (sync < image.size() && ByteAt(image, sync) == 0) {
        ++sync;
    }
    // Refuses an E6 with no 00 in front, a trailer of nothing but zeros, and any other byte behind
    // the zeros. The test against the size has to precede ByteAt, which would otherwise read past
    // the end.
    if (sync == closing || sync == image.size() || ByteAt(image, sync) != kSyncByte) {
        return "the bytes after the data are " + ByteText(ByteAt(image, closing)) + " " +
               ByteText(ByteAt(image, closing + 1)) + " " + ByteText(ByteAt(image, closing + 2)) + ", not 00 00 E6";
    }
    const std::size_t checksumOffset = sync + 1;
    // The first length check allows for one 00 only. A trailer of 00 00 E6 12 passes it with four
    // bytes, yet holds just half of the checksum.
    if (image.size() < checksumOffset + 2) {
        return "the file ends before the checksum after the E6 at offset " + std::to_string(sync);
    }
    const std::uint16_t stored = AddressAt(image, checksumOffset);
    const std::uint16_t sum = Radio86Checksum(image.substr(kHeaderLength, range));
    if (stored != sum) {
        return "the checksum is " + AddressText(stored) + ", but the data sum to " + AddressText(sum);
    }
    // From here on nothing can fail, so a refused trailer leaves the checksum and the notes as
    // they were.
    inspection.checksum = stored;
    const std::size_t leadIn = sync - closing;
    if (leadIn != kLeadInLength) {
        inspection.notes.push_back(CountText(leadIn, "zero byte", "zero bytes") +
                                   " before the E6 in front of the checksum, not " + std::to_string(kLeadInLength) +
                                   "; the monitor finds the E6 all the same");
    }
    // The subtraction cannot wrap below zero, since the two checksum bytes were found to be
    // present above.
    if (const std::size_t unread = image.size() - checksumOffset - 2; unread > 0) {
        inspection.notes.push_back(CountText(unread, "byte", "bytes") +
                                   " after the checksum, which the monitor does not read");
    }
    return {};
}

// The display program a Radio-86RK file is meant to start, told by its range: one that ends over the loader's
// return address from where one of the programs begins.
std::optional<Radio86Display> showingDisplay(const TapeInspection& inspection, const MachineDescription& machine) {
    // The end address is the last byte loaded, so it must be 76C8, where the return address's high
    // byte lies.
    if (machine.displayPrograms != DisplayProgramSet::Radio86 ||
        inspection.endAddress != kRadio86LoaderReturnAddress + 1) {
        return std::nullopt;
    }
    // The program ends where the picture begins, so its length fixes the start address, and that
    // alone tells the two displays apart. The program's bytes are compared later, in
    // inspectShowing.
    for (const Radio86Display display : {Radio86Display::Plain, Radio86Display::Compressed}) {
        if (inspection.startAddress ==
            Radio86PictureCopyAddress() - static_cast<std::int32_t>(Radio86DisplayProgram(display).size())) {
            return display;
        }
    }
    return std::nullopt;
}

// Where the byte that loads at the address lies in the file.
std::size_t offsetOf(const TapeInspection& inspection, std::int32_t address) {
    // The address must lie within the file's range: one below the start would turn into a huge
    // offset in the cast. Callers ask only once showingDisplay has matched the range.
    return kHeaderLength + static_cast<std::size_t>(address - inspection.startAddress);
}

// The monitor's working area must carry the values the monitor needs during the load and after it (the
// polarity flag has a check of its own), and the loader's return address the program's start.
void checkWorkingArea(const Bytes& image, TapeInspection& inspection) {
    // Either signal would do here, because the polarity flag's byte is left out of the comparison
    // below.
    const Bytes known = Radio86MonitorArea(TapeSignal::Standard);
    const std::size_t area = offsetOf(inspection, kRadio86MonitorAreaAddress);
    // The index is also the distance from 7600, so k = 0x2E is the flag's address 762E, which is
    // skipped.
    for (std::size_t k = 0; k < known.size(); ++k) {
        const auto address = static_cast<std::int32_t>(kRadio86MonitorAreaAddress + k);
        if (address != kRadio86TapePolarityFlagAddress && image[area + k] != known[k]) {
            inspection.warnings.push_back("the monitor's working area holds " + ByteText(ByteAt(image, area + k)) +
                                          " at " + AddressText(static_cast<std::size_t>(address)) + ", not the " +
                                          ByteText(static_cast<std::uint8_t>(known[k])) +
                                          " the monitor needs there: the load or the return to the monitor goes wrong");
            // One warning is enough: a foreign working area would otherwise add one for nearly
            // every byte.
            break;
        }
    }
    const std::size_t returnOffset = offsetOf(inspection, kRadio86LoaderReturnAddress);
    // Low byte first, unlike the header's addresses: the bytes 34 12 make 1234.
    const auto returnAddress =
        static_cast<std::uint16_t>(ByteAt(image, returnOffset) | ByteAt(image, returnOffset + 1) << 8);
    if (returnAddress != inspection.startAddress) {
        inspection.warnings.push_back("the loader's return address at 76C7..76C8 is " + AddressText(returnAddress) +
                                      ", not the program's start " + AddressText(inspection.startAddress) +
                                      ": the file does not show itself");
    }
}

// Reads a file meant to show itself: its program must be the display's own, as on the Mikrosha.
void inspectShowing(const Bytes& image, Radio86Display display, const MachineDescription& machine,
                    TapeInspection& inspection) {
    const Bytes program = Radio86DisplayProgram(display);
    // A changed byte anywhere in the program makes the file unknown, since its start address alone
    // does not prove what it would show.
    const std::size_t differs = FirstDifference(std::string_view(image).substr(kHeaderLength, program.size()),
                                                std::string_view(program), std::string_view::npos);
    // The offset of the difference within the program, added to the start address, gives the
    // address the message names. The layout stays unset, and the reason tells the caller why.
    if (differs != std::string_view::npos) {
        inspection.reason = "unknown display program: " + AddressText(inspection.startAddress) + ".." +
                            AddressText(static_cast<std::size_t>(Radio86PictureCopyAddress() - 1)) +
                            " differs from the " + (display == Radio86Display::Plain ? "plain" : "compressed") +
                            " one at " + AddressText(inspection.startAddress + differs);
        return;
    }
    inspection.layout = display == Radio86Display::Plain ? TapeLayout::AutostartPlain : TapeLayout::AutostartCompressed;
    // Replaces the offset the caller set for files whose data begin with the screen; here the
    // program comes first.
    inspection.screenOffset = offsetOf(inspection, Radio86PictureCopyAddress());
    inspection.rows = machine.screenRows;
    // The last number is what remains of the range, so dataLength must already be set. With the
    // picture directly below 7600 it is 201: 199 bytes of working area and two of return address.
    inspection.dataParts = "display program " + std::to_string(program.size()) + ", screen " +
                           std::to_string(machine.screenLength()) +
                           ", the monitor's working area and the program's address " +
                           std::to_string(inspection.dataLength - program.size() - machine.screenLength());
    inspection.polarityFlag = ByteAt(image, offsetOf(inspection, kRadio86TapePolarityFlagAddress));
    CheckPolarityFlag(inspection, kRadio86TapePolarityFlagAddress);
    checkWorkingArea(image, inspection);
}

}  // namespace

TapeInspection InspectRadio86TapeImage(const Bytes& image, const MachineDescription& machine) {
    if (image.size() < kShortestRadio86ImageLength) {
        return NoLayout(image, machine, TooShortReason(image.size(), kShortestRadio86ImageLength));
    }
    TapeInspection inspection = HeaderOf(image, machine);
    // This length comes from the header alone and may exceed the file; readTrailer checks it
    // before any data are read.
    const std::size_t range = RangeLength(inspection.startAddress, inspection.endAddress);
    inspection.reason = readTrailer(image, range, inspection);
    if (!inspection.reason.empty()) {
        return inspection;
    }
    // Set before the layouts are told apart, because inspectShowing relies on dataLength and the
    // free-size branch on columns.
    inspection.dataLength = range;
    inspection.screenOffset = kHeaderLength;
    inspection.columns = machine.screenColumns;
    if (const std::optional<Radio86Display> display = showingDisplay(inspection, machine)) {
        inspectShowing(image, *display, machine, inspection);
        return inspection;
    }
    // Both the address and the length must match; a full screen's worth of codes loaded elsewhere
    // counts as free size.
    if (inspection.startAddress == machine.screenAddress && range == static_cast<std::size_t>(machine.screenLength())) {
        inspection.layout = TapeLayout::StandardScreen;
        inspection.rows = machine.screenRows;
        return inspection;
    }
    inspection.layout = TapeLayout::FreeSize;
    // Rounds up so that a last, partly filled row counts: 100 codes in 78 columns give (100 + 77)
    // / 78 = 2 rows.
    inspection.rows = static_cast<int>((range + inspection.columns - 1) / inspection.columns);
    inspection.gridNote = "the format keeps no grid size: " + CountText(range, "cell code", "cell codes") + ", drawn " +
                          std::to_string(inspection.columns) + " to a row";
    // Only a warning: the codes are all in the file and can still be drawn, whatever their
    // addresses.
    if (RunsPastMemoryEnd(inspection.startAddress, static_cast<std::int64_t>(range))) {
        inspection.warnings.push_back(
            "the " + RunPastMemoryText(inspection.startAddress, static_cast<std::int64_t>(range), machine) +
            ": the header's range wraps round to 0000");
    }
    return inspection;
}

}  // namespace mikropic
