/*
 * Keeps a converted screen and, over it, a layer of edits with one entry a cell, where kNotEdited
 * lets the converted code show through. The editing methods write through setLayer, which collects
 * the changes in m_open, and then call finishStep, which makes them one undo step unless a group
 * is open. Undo and redo replay such steps straight onto the layer, without recording them again.
 * A new conversion replaces the screen below and keeps the edits that still fit.
 */
#include "editing/edited_screen.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "core/cell_encoder.h"
#include "core/character_cell.h"
#include "core/error.h"
#include "editing/machine_text.h"

namespace mikropic {

namespace {

constexpr std::uint8_t kDarkBlock = 0x00;
constexpr std::uint8_t kAllQuarters = kTopLeftWeight | kTopRightWeight | kBottomRightWeight | kBottomLeftWeight;

// The quarter's weight for a block pixel within its cell: (0, 0) top-left to (1, 1) bottom-right.
std::uint8_t quarterWeight(int right, int bottom) {
    if (bottom == 0) {
        return right == 0 ? kTopLeftWeight : kTopRightWeight;
    }
    return right == 0 ? kBottomLeftWeight : kBottomRightWeight;
}

// The part of the rectangle that lies on a screen of the given size.
CellRect onScreen(CellRect area, int columns, int rows) {
    // The far edges are measured from the unclipped corner: column -2 with 5 columns leaves
    // columns 0 to 2. A negative size counts as 0, and a rectangle wholly outside comes out empty.
    const int left = std::max(area.column, 0);
    const int top = std::max(area.row, 0);
    const int right = std::min(area.column + std::max(area.columns, 0), columns);
    const int bottom = std::min(area.row + std::max(area.rows, 0), rows);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

template <typename Visit>
void forEachCell(CellRect area, Visit visit) {
    for (int row = area.row; row < area.row + area.rows; ++row) {
        for (int column = area.column; column < area.column + area.columns; ++column) {
            visit(CellPosition{column, row});
        }
    }
}

void requireCharacterCode(std::uint8_t code) {
    if (code >= kGlyphCodes) {
        throw Error("code " + std::to_string(code) + " is a command to the display, not a character");
    }
}

}  // namespace

// The layer is sized from m_converted, since the parameter has been moved from by then;
// m_converted must therefore be initialised first.
EditedScreen::EditedScreen(Screen converted)
    : m_converted(std::move(converted)), m_layer(m_converted.codes.size(), kNotEdited) {
    assert(m_converted.columns >= 0 && m_converted.rows >= 0);
    assert(m_converted.codes.size() ==
           static_cast<std::size_t>(m_converted.columns) * static_cast<std::size_t>(m_converted.rows));
}

EditedScreen::EditedScreen(int columns, int rows, Bytes converted)
    : EditedScreen(Screen{columns, rows, std::move(converted)}) {}

bool EditedScreen::contains(CellPosition cell) const {
    return cell.column >= 0 && cell.row >= 0 && cell.column < columns() && cell.row < rows();
}

// Only an assertion checks the range here, so the caller must make sure that the cell is on the
// screen.
std::size_t EditedScreen::indexOf(CellPosition cell) const {
    assert(contains(cell));
    return static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(columns()) +
           static_cast<std::size_t>(cell.column);
}

void EditedScreen::requireOnScreen(CellPosition cell) const {
    if (!contains(cell)) {
        throw Error("cell " + std::to_string(cell.column) + "," + std::to_string(cell.row) + " is outside the " +
                    std::to_string(columns()) + " x " + std::to_string(rows()) + " screen");
    }
}

std::uint8_t EditedScreen::code(CellPosition cell) const {
    const std::size_t index = indexOf(cell);
    return m_layer[index] == kNotEdited ? static_cast<std::uint8_t>(m_converted.codes[index])
                                        : static_cast<std::uint8_t>(m_layer[index]);
}

bool EditedScreen::isEdited(CellPosition cell) const {
    return m_layer[indexOf(cell)] != kNotEdited;
}

Bytes EditedScreen::codes() const {
    Bytes shown = m_converted.codes;
    for (std::size_t i = 0; i < m_layer.size(); ++i) {
        if (m_layer[i] != kNotEdited) {
            shown[i] = static_cast<char>(m_layer[i]);
        }
    }
    return shown;
}

std::vector<CellEdit> EditedScreen::edits() const {
    std::vector<CellEdit> edits;
    for (std::size_t i = 0; i < m_layer.size(); ++i) {
        if (m_layer[i] != kNotEdited) {
            // Edits come out row by row: on 64 columns, index 130 is column 2 of row 2.
            const auto width = static_cast<std::size_t>(columns());
            edits.push_back(
                {{static_cast<int>(i % width), static_cast<int>(i / width)}, static_cast<std::uint8_t>(m_layer[i])});
        }
    }
    return edits;
}

Screen EditedScreen::shown() const {
    Screen screen = m_converted;
    screen.codes = codes();
    return screen;
}

bool EditedScreen::hasEdits() const {
    return std::any_of(m_layer.begin(), m_layer.end(), [](std::int16_t value) { return value != kNotEdited; });
}

void EditedScreen::setConverted(int columns, int rows, Bytes converted) {
    setConverted(Screen{columns, rows, std::move(converted)});
}

void EditedScreen::setConverted(Screen converted) {
    // Edits are carried over as column and row, because an index means another cell once the width
    // changes: index 70 is column 6 of row 1 on 64 columns, but column 70 of row 0 on 80.
    const std::vector<CellEdit> kept = edits();
    EditedScreen renewed(std::move(converted));
    for (const CellEdit& edit : kept) {
        if (renewed.contains(edit.cell)) {
            // Written past setLayer, so that carrying the edits over does not become an undo step.
            renewed.m_layer[renewed.indexOf(edit.cell)] = edit.code;
        }
    }
    // Compared while columns() and rows() still describe the old grid. If the grid stays the same,
    // the history remains usable, since its steps hold layer values and not the converted codes
    // below.
    const bool sameGrid = renewed.columns() == columns() && renewed.rows() == rows();
    m_converted = std::move(renewed.m_converted);
    m_layer = std::move(renewed.m_layer);
    if (!sameGrid) {
        // The steps name cells by their place in the old grid.
        m_undo.clear();
        m_redo.clear();
        m_open.clear();
    }
}

void EditedScreen::setLayer(std::size_t index, std::int16_t value) {
    // An unchanged entry is not recorded. The comparison is with the layer, not the shown code, so
    // putting the code a cell already shows on an unedited cell still makes it an edit.
    if (m_layer[index] == value) {
        return;
    }
    m_open.push_back({index, m_layer[index], value});
    m_layer[index] = value;
}

void EditedScreen::finishStep() {
    // Inside a group the changes wait in m_open for the outermost endGroup. An operation that
    // changed nothing leaves no step and keeps the redo steps.
    if (m_groupDepth > 0 || m_open.empty()) {
        return;
    }
    m_undo.push_back(std::move(m_open));
    // A moved-from container has no promised contents, so it is emptied explicitly.
    m_open = {};
    if (m_undo.size() > kUndoSteps) {
        m_undo.pop_front();
    }
    // The undone steps started from a layer that this new change has replaced, so they can no
    // longer be replayed.
    m_redo.clear();
}

// Groups nest, and each call needs its endGroup: until the depth is back to 0, no step is finished
// and undo and redo refuse.
void EditedScreen::beginGroup() {
    ++m_groupDepth;
}

void EditedScreen::endGroup() {
    assert(m_groupDepth > 0);
    --m_groupDepth;
    finishStep();
}

void EditedScreen::replay(const Step& step, bool forward) {
    if (forward) {
        for (const CellChange& change : step) {
            m_layer[change.index] = change.after;
        }
        return;
    }
    // Backwards, because a step may change one cell twice: after 1 to 2 and 2 to 3, going forwards
    // would restore 2 instead of 1.
    for (auto change = step.rbegin(); change != step.rend(); ++change) {
        m_layer[change->index] = change->before;
    }
}

bool EditedScreen::undo() {
    if (m_undo.empty() || m_groupDepth > 0) {
        return false;
    }
    replay(m_undo.back(), false);
    // The step moves between the stacks without finishStep, which would clear the redo steps.
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    return true;
}

bool EditedScreen::redo() {
    if (m_redo.empty() || m_groupDepth > 0) {
        return false;
    }
    replay(m_redo.back(), true);
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    return true;
}

void EditedScreen::setBlockPixel(int x, int y, bool lit) {
    // A cell is 2 x 2 block pixels: pixel (5, 2) is the top-right quarter of cell 2,1. Negative
    // coordinates are mapped to -1 by hand, since -1 / 2 is 0 and would hit the first cell.
    const CellPosition cell{x >= 0 ? x / 2 : -1, y >= 0 ? y / 2 : -1};
    requireOnScreen(cell);
    const std::uint8_t shown = code(cell);
    // A cell showing anything but a block starts from the dark block, so even turning a pixel off
    // replaces a letter.
    const std::uint8_t block = IsBlockCode(shown) ? shown : kDarkBlock;
    const std::uint8_t weight = quarterWeight(x % 2, y % 2);
    const auto changed = static_cast<std::uint8_t>(lit ? block | weight : block & ~weight);
    setLayer(indexOf(cell), changed);
    finishStep();
}

void EditedScreen::putCode(CellPosition cell, std::uint8_t code) {
    requireOnScreen(cell);
    requireCharacterCode(code);
    setLayer(indexOf(cell), code);
    finishStep();
}

CellPosition EditedScreen::typeText(CellPosition start, std::string_view text) {
    const Bytes letters = MachineCodesOf(text, "text");
    requireOnScreen(start);
    // Counts machine codes, not bytes of the given text, and adds in 64 bits so that a long text
    // cannot overflow the sum.
    if (start.column + static_cast<std::int64_t>(letters.size()) > columns()) {
        throw Error("the text runs past the screen's right edge: " + std::to_string(letters.size()) +
                    " letters from column " + std::to_string(start.column) + " of " + std::to_string(columns()));
    }
    CellPosition cell = start;
    for (const char letter : letters) {
        setLayer(indexOf(cell), static_cast<std::uint8_t>(letter));
        ++cell.column;
    }
    finishStep();
    // This may be one past the right edge: 10 letters from column 54 of 64 return column 64, where
    // no further typing can start.
    return cell;
}

void EditedScreen::fill(CellRect area, std::uint8_t code) {
    requireCharacterCode(code);
    // The part of the area outside the screen is skipped, not refused as putCode does.
    forEachCell(onScreen(area, columns(), rows()), [&](CellPosition cell) { setLayer(indexOf(cell), code); });
    finishStep();
}

// The cells become edits that show the dark block; clearEdits instead lets the conversion show
// again.
void EditedScreen::clear(CellRect area) {
    fill(area, kDarkBlock);
}

void EditedScreen::invert(CellRect area) {
    forEachCell(onScreen(area, columns(), rows()), [&](CellPosition cell) {
        const std::uint8_t shown = code(cell);
        if (IsBlockCode(shown)) {
            // Flips all four quarters, so a block with only its top-left lit gets the other three.
            // Cells that show other codes stay as they are.
            setLayer(indexOf(cell), static_cast<std::uint8_t>(shown ^ kAllQuarters));
        }
    });
    finishStep();
}

void EditedScreen::copy(CellRect area, CellPosition to) {
    const CellRect source = onScreen(area, columns(), rows());
    // Taken from the area as given, before clipping, so the cells keep their offsets when its left
    // or top is cut off.
    const int shiftColumns = to.column - area.column;
    const int shiftRows = to.row - area.row;
    // All codes are read before the first is written, so an overlapping copy keeps its source: ABC
    // copied one cell to the right gives AABC, not AAAA.
    std::vector<std::pair<CellPosition, std::uint8_t>> copied;
    forEachCell(source, [&](CellPosition cell) {
        const CellPosition target{cell.column + shiftColumns, cell.row + shiftRows};
        if (contains(target)) {
            copied.emplace_back(target, code(cell));
        }
    });
    for (const auto& [target, copiedCode] : copied) {
        setLayer(indexOf(target), copiedCode);
    }
    finishStep();
}

void EditedScreen::move(CellRect area, CellPosition to) {
    // Without the group, copy would finish a step of its own and one move would take two undos.
    beginGroup();
    const CellRect source = onScreen(area, columns(), rows());
    const CellRect target{to.column + (source.column - area.column), to.row + (source.row - area.row), source.columns,
                          source.rows};
    const auto covered = [&](CellPosition cell) {
        return cell.column >= target.column && cell.column < target.column + target.columns && cell.row >= target.row &&
               cell.row < target.row + target.rows;
    };
    // Only source cells outside the target are darkened, or the move would erase what it has just
    // placed: three cells moved one to the right leave just the first dark.
    std::vector<CellPosition> uncovered;
    forEachCell(source, [&](CellPosition cell) {
        if (!covered(cell)) {
            uncovered.push_back(cell);
        }
    });
    copy(area, to);
    for (const CellPosition cell : uncovered) {
        setLayer(indexOf(cell), kDarkBlock);
    }
    endGroup();
}

void EditedScreen::applyEdits(const std::vector<CellEdit>& edits) {
    // Every edit is checked before the first is written, so a refused list changes nothing. If a
    // cell is listed twice, the later edit wins.
    for (const CellEdit& edit : edits) {
        requireOnScreen(edit.cell);
        requireCharacterCode(edit.code);
    }
    for (const CellEdit& edit : edits) {
        setLayer(indexOf(edit.cell), edit.code);
    }
    finishStep();
}

void EditedScreen::clearEdits() {
    for (std::size_t i = 0; i < m_layer.size(); ++i) {
        // Going through setLayer makes the removal of all edits one step that undo can bring back.
        setLayer(i, kNotEdited);
    }
    finishStep();
}

}  // namespace mikropic
