/*
 * Turns the raw bytes of a tape file into the wording and the first findings that a format's
 * reader builds on. A reader starts from HeaderOf, or ends in NoLayout when nothing fits, and adds
 * its warnings to the same TapeInspection as it goes.
 */
#include "tape/inspection_reading.h"

#include <cstdio>

#include "tape/display_programs.h"
#include "tape/tape_layout.h"

namespace mikropic {

std::string AddressText(std::size_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address & 0xFFFF));
    return text;
}

std::string ByteText(std::uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

std::string CountText(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The difference is cut back to 16 bits before the one is added, so an end below the start wraps
// round the address space and the result is never 0: 7600..76CF gives 208, 0000..FFFF gives 65536.
std::size_t RangeLength(std::uint16_t start, std::uint16_t end) {
    return static_cast<std::size_t>(static_cast<std::uint16_t>(end - start)) + 1;
}

TapeInspection HeaderOf(const Bytes& image, const MachineDescription& machine) {
    TapeInspection inspection;
    // Only a pointer is kept, so the machine description must outlive the inspection.
    inspection.machine = &machine;
    inspection.fileLength = image.size();
    if (image.size() >= kHeaderLength) {
        inspection.startAddress = AddressAt(image, 0);
        inspection.endAddress = AddressAt(image, 2);
    }
    return inspection;
}

TapeInspection NoLayout(const Bytes& image, const MachineDescription& machine, std::string reason) {
    TapeInspection inspection = HeaderOf(image, machine);
    inspection.reason = std::move(reason);
    return inspection;
}

std::string TooShortReason(std::size_t length, std::size_t shortest) {
    return "too short: " + std::to_string(length) + " bytes, a tape image has at least " + std::to_string(shortest);
}

// The program must be at least as long as the known image, whose length alone bounds the loop.
std::size_t FirstDifference(std::string_view program, std::string_view known, std::size_t skipped) {
    for (std::size_t offset = 0; offset < known.size(); ++offset) {
        if (offset != skipped && program[offset] != known[offset]) {
            return offset;
        }
    }
    return std::string_view::npos;
}

// Reads the flag out of the inspection, so the caller must have stored it there first.
void CheckPolarityFlag(TapeInspection& inspection, std::int32_t flagAddress) {
    const std::uint8_t flag = *inspection.polarityFlag;
    if (flag != kStandardTapePolarity && flag != kInvertedTapePolarity) {
        inspection.warnings.push_back("the tape-polarity flag at " +
                                      AddressText(static_cast<std::size_t>(flagAddress)) + " is 0x" + ByteText(flag) +
                                      ", neither 0xFF (standard tape) nor 0x00 (inverted tape): the loader garbles "
                                      "every byte after it, so the program never starts");
    }
}

}  // namespace mikropic
