#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editing/edited_screen.h"
#include "screen/machine.h"

namespace mikropic {

// Text placed on a screen: a caption under the standard screen's picture, and lines at given cells, as the
// command line's --caption and --text and a project give them.

// A line of text whose first letter lands on the cell.
struct PlacedText {
    CellPosition cell;
    std::string text;  // UTF-8, in the machine's letters (MachineCodesOf)
    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

// The caption's place on the machine's standard screen: the border row directly below the picture, centred
// under the picture's columns, moved in where a long caption would cross the screen's edge. Throws
// Error("the caption is <n> letters, more than the <C> columns of the screen").
PlacedText CaptionText(const MachineDescription& machine, std::string_view caption);

// The cells the texts put on a screen of columns × rows, later texts over earlier ones: one edit a letter.
// Throws Error("--text <column>,<row>: ...") for a letter without a code or text that leaves the screen.
std::vector<CellEdit> TextEdits(const std::vector<PlacedText>& texts, int columns, int rows);

}  // namespace mikropic
