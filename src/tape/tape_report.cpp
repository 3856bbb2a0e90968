/*
 * Puts an inspection into words for a person. InspectionReport adds the lines in a fixed order,
 * with small helpers wording the layout, data, grid and polarity; bytes in no layout end it early,
 * before any field that needs a layout is read. Facts that only some files have add a line only
 * when present, and the closing verdict rests on the warnings alone.
 */
#include "tape/tape_report.h"

#include "core/character_cell.h"
#include "tape/display_programs.h"
#include "tape/inspection_reading.h"
#include "tape/screen_preview.h"

namespace mikropic {

namespace {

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
        // InspectionReport returns before it would ask for this name. Without a default label,
        // compilers can point out a layout added to the enum but not here.
        case TapeLayout::None:
            break;
    }
    return "none";
}

// The flag is whatever byte the file holds, so a value that matches neither constant is still
// printed and named as such.
std::string polarityText(std::uint8_t flag) {
    const std::string value = "0x" + ByteText(flag);
    if (flag == kStandardTapePolarity) {
        return value + " (standard tape signal)";
    }
    if (flag == kInvertedTapePolarity) {
        return value + " (inverted tape signal)";
    }
    return value + " (neither signal)";
}

std::string dataLine(const TapeInspection& inspection) {
    // The number is the total and the brackets its parts: a Mikrosha autostart file has 208 + 2340
    // + 10 = 2558.
    std::string line = "data bytes: " + std::to_string(inspection.dataLength);
    if (!inspection.dataParts.empty()) {
        line += " (" + inspection.dataParts + ")";
    }
    return line;
}

std::string gridLine(const TapeInspection& inspection) {
    std::string line =
        "grid: " + std::to_string(inspection.columns) + " x " + std::to_string(inspection.rows) + " cells";
    // A grid note takes precedence; the compressed display's own rows are told only where there is
    // none.
    if (!inspection.gridNote.empty()) {
        line += " (" + inspection.gridNote + ")";
    } else if (inspection.layout == TapeLayout::AutostartCompressed) {
        line += ", shown as " + std::to_string(kCompressedScreenRows) + " rows of " +
                std::to_string(kCompressedScreenMode.linesPerRow) + " lines";
    }
    return line;
}

}  // namespace

std::string InspectionReport(const TapeInspection& inspection) {
    if (inspection.layout == TapeLayout::None) {
        return NoLayoutMessage(inspection) + "\n";
    }
    std::string report;
    // A report without this line is about the default machine.
    if (inspection.machine->id != kDefaultMachine) {
        report += "machine: " + std::string(inspection.machine->name) + "\n";
    }
    report += "layout: " + layoutName(inspection.layout) + "\n";
    report += "start address: " + AddressText(inspection.startAddress) + "\n";
    report += "end address: " + AddressText(inspection.endAddress) + "\n";
    report += dataLine(inspection) + "\n";
    report += gridLine(inspection) + "\n";
    // Tests that the flag is there, not its value: 0x00, the inverted signal's flag, gets its line
    // too.
    if (inspection.polarityFlag) {
        report += "tape-polarity flag: " + polarityText(*inspection.polarityFlag) + "\n";
    }
    if (inspection.checksum) {
        // Nothing is compared here: a file whose checksum does not fit its data is in no layout
        // and has returned above.
        report += "checksum: " + AddressText(*inspection.checksum) + " (matches the data)\n";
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
