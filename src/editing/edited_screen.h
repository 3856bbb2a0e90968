#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "screen/screen.h"

namespace mikropic {

// A screen the user touches up: the cells a conversion made, and over them a layer of the user's own cells,
// which a new conversion of the picture (other settings, the same grid) leaves in place. Every change is one
// step that undo takes back, and redo brings again. No Qt: the window, the page and the command line share it.

// A cell of the whole screen: column 0 at the left, row 0 at the top (the border included on a standard screen).
struct CellPosition {
    int column = 0;
    int row = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// A rectangle of cells; an empty one (no columns or no rows) holds none.
struct CellRect {
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// One cell of the user's layer: the code the user put there.
struct CellEdit {
    CellPosition cell;
    std::uint8_t code = 0;
    friend bool operator==(const CellEdit&, const CellEdit&) = default;
};

// The steps undo keeps; the oldest is forgotten past them.
inline constexpr std::size_t kUndoSteps = 1000;

class EditedScreen {
  public:
    // A screen of no cells.
    EditedScreen() = default;
    // The converted screen, with no edits. Asserts that its codes fill its grid.
    explicit EditedScreen(Screen converted);
    // The same for codes alone, columns × rows row by row: a free-size grid at address 0.
    EditedScreen(int columns, int rows, Bytes converted);

    int columns() const { return m_converted.columns; }
    int rows() const { return m_converted.rows; }
    bool contains(CellPosition cell) const;

    // The code the cell shows: the user's if the cell is edited, else the converted one. The cell is on the screen.
    std::uint8_t code(CellPosition cell) const;
    bool isEdited(CellPosition cell) const;
    // Every cell as shown, row by row: what a tape image of the screen holds.
    Bytes codes() const;
    // The screen as shown, with the converted screen's geometry.
    Screen shown() const;
    const Bytes& converted() const { return m_converted.codes; }
    const Screen& convertedScreen() const { return m_converted; }

    // The user's layer, row by row, each edited cell once.
    std::vector<CellEdit> edits() const;
    bool hasEdits() const;

    // A new conversion of the picture: its cells replace the converted ones and the user's layer stays. A grid of
    // another size keeps the edits that lie within it. Not a step of its own: undo takes back only the user's
    // changes, which apply to the new cells as to the old.
    void setConverted(Screen converted);
    void setConverted(int columns, int rows, Bytes converted);

    // The operations, each one step. Cells outside the screen are left out of a rectangle; a single cell or
    // pixel outside it is refused with Error("cell <column>,<row> is outside the <C> x <R> screen").

    // Lights or darkens one block pixel: a quarter of a cell, x from 0 to 2 × columns - 1 and y from 0 to
    // 2 × rows - 1 (two pixels a cell each way, as the cell encoder reads the picture). A cell that shows no
    // block character starts from the dark block 0x00.
    void setBlockPixel(int x, int y, bool lit);
    // Puts a code of the character set (0x00..0x7F) in the cell; Error for a display controller's command
    // (0x80 and above), which would garble the rest of the row.
    void putCode(CellPosition cell, std::uint8_t code);
    // Types UTF-8 text in the machine's letters (MachineCodesOf) from the cell to the right, all of it on the
    // row. Returns the cell after the last letter (the column past the screen at the row's end). Throws Error for
    // a letter without a code, or for text running past the right edge: nothing is typed then.
    CellPosition typeText(CellPosition start, std::string_view text);
    // Puts the code in every cell of the rectangle.
    void fill(CellRect area, std::uint8_t code);
    // Makes every cell of the rectangle the dark block 0x00.
    void clear(CellRect area);
    // Swaps lit and dark quarters of the block characters in the rectangle; letters stay as they are.
    void invert(CellRect area);
    // Copies the cells of the rectangle as shown so that its top-left lands on the cell given; the copy may
    // overlap the rectangle and is cut at the screen's edges.
    void copy(CellRect area, CellPosition to);
    // The same, and the cells of the rectangle that the copy does not cover are cleared.
    void move(CellRect area, CellPosition to);
    // Puts the edits (a project's, a command line's) in the user's layer; Error for a cell outside the screen
    // or a code above 0x7F, and nothing is changed then.
    void applyEdits(const std::vector<CellEdit>& edits);
    // Empties the user's layer: the screen shows the converted cells again.
    void clearEdits();

    // Changes between beginGroup and endGroup (a pencil's stroke) make one step. Groups nest; endGroup of the
    // outermost ends the step.
    void beginGroup();
    void endGroup();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Take back the last step, or bring back the last one taken back; false when there is none.
    bool undo();
    bool redo();

  private:
    // A cell's layer before and after a step; kNotEdited where the cell is not edited.
    struct CellChange {
        std::size_t index;
        std::int16_t before;
        std::int16_t after;
    };
    using Step = std::vector<CellChange>;
    static constexpr std::int16_t kNotEdited = -1;

    std::size_t indexOf(CellPosition cell) const;
    void requireOnScreen(CellPosition cell) const;
    void setLayer(std::size_t index, std::int16_t value);
    void finishStep();
    void replay(const Step& step, bool forward);

    Screen m_converted;
    std::vector<std::int16_t> m_layer;
    Step m_open;
    int m_groupDepth = 0;
    std::deque<Step> m_undo;
    std::vector<Step> m_redo;
};

}  // namespace mikropic
