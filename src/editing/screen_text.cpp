/*
 * Works out where a caption goes and turns placed texts into cell edits. Both functions measure a
 * text by its machine codes, one a letter, since a Cyrillic letter takes two bytes in UTF-8.
 */
#include "editing/screen_text.h"

#include <algorithm>
#include <string>

#include "core/error.h"
#include "editing/machine_text.h"

namespace mikropic {

PlacedText CaptionText(const MachineDescription& machine, std::string_view caption) {
    const auto letters = static_cast<int>(MachineCodesOf(caption, "--caption").size());
    if (letters > machine.screenColumns) {
        throw Error("the caption is " + std::to_string(letters) + " letters, more than the " +
                    std::to_string(machine.screenColumns) + " columns of the screen");
    }
    // A caption wider than the picture makes the difference negative and starts left of it: 70
    // letters under 64 columns begin 3 columns further left. The check above keeps the clamp's
    // upper bound from falling below 0.
    const int centred = machine.columnsLeftOfPicture + (machine.pictureColumns - letters) / 2;
    const int column = std::clamp(centred, 0, machine.screenColumns - letters);
    return {{column, machine.rowsAbovePicture + machine.pictureRows}, std::string(caption)};
}

std::vector<CellEdit> TextEdits(const std::vector<PlacedText>& texts, int columns, int rows) {
    std::vector<CellEdit> edits;
    for (const PlacedText& placed : texts) {
        const std::string what = "--text " + std::to_string(placed.cell.column) + "," + std::to_string(placed.cell.row);
        const Bytes letters = MachineCodesOf(placed.text, what);
        // The sum is made in 64 bits, so a column near the largest int cannot overflow. Text may
        // end exactly at the edge: 4 letters from column 60 fit 64 columns.
        if (placed.cell.column < 0 || placed.cell.row < 0 || placed.cell.row >= rows ||
            placed.cell.column + static_cast<std::int64_t>(letters.size()) > columns) {
            throw Error(what + ": " + std::to_string(letters.size()) + " letters do not fit the " +
                        std::to_string(columns) + " x " + std::to_string(rows) + " screen there");
        }
        for (std::size_t i = 0; i < letters.size(); ++i) {
            edits.push_back(
                {{placed.cell.column + static_cast<int>(i), placed.cell.row}, static_cast<std::uint8_t>(letters[i])});
        }
    }
    return edits;
}

}  // namespace mikropic
