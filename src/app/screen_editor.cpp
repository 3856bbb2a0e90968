/*
 * Turns presses, drags and keys into changes of a grid of cells and keeps two images of it:
 * m_drawn, the cells alone, and m_shown, the same with the selection and the text cursor marked.
 * An operation run through edit is followed by redrawChanged, which compares the codes before and
 * after and repaints the cells that differ; showOverlay then rebuilds m_shown and emits changed. A
 * pencil stroke is one group of the edited screen, begun by press and ended by release.
 * setTapeImage has to come first: without a screen cellAt finds no cell and edit does nothing.
 */
#include "app/screen_editor.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/error.h"
#include "glyphs/drawn_font.h"
#include "picture/qimage_picture.h"
#include "tape/tape_inspect.h"

namespace mikropic {

namespace {

// A block pixel is half a cell each way: 3 dots across, 4 of the glyph's 8 lines down.
constexpr int kBlockDots = kCellDots / 2;
constexpr int kBlockLines = kGlyphLines / 2;

// The text cursor, in another colour than the selection's.
constexpr QRgb kCursorColour = qRgb(0xFF, 0x80, 0x20);

// The rectangle of cells between two corners, both included.
CellRect spanned(CellPosition from, CellPosition to) {
    // The corners may come in either order: from column 5 to column 2 gives column 2 and 4
    // columns.
    return {.column = std::min(from.column, to.column),
            .row = std::min(from.row, to.row),
            .columns = std::abs(to.column - from.column) + 1,
            .rows = std::abs(to.row - from.row) + 1};
}

// The far edges are outside: an area at column 2 with 4 columns holds columns 2 to 5.
bool holds(const CellRect& area, CellPosition cell) {
    return cell.column >= area.column && cell.column < area.column + area.columns && cell.row >= area.row &&
           cell.row < area.row + area.rows;
}

}  // namespace

ScreenEditor::ScreenEditor(QObject* parent) : QObject(parent), m_glyphs(&DrawnFontGlyphs()) {}

void ScreenEditor::setTapeImage(const Bytes& tapeImage, MachineId machine, std::optional<CellGrid> grid,
                                const QImage& screen) {
    // Opened before any member is assigned, so bytes that make it throw leave the earlier screen
    // as it was.
    TapeScreen opened = OpenTapeScreen(tapeImage, machine);
    m_mode = ShownScreenMode(opened.inspection.layout);
    m_screen.setConverted(opened.screen.convertedScreen());
    // Moved only after the layout and the converted screen have been read from it.
    m_tape = std::move(opened);
    m_grid = grid;
    // A null image means the caller has no drawing to give, so the screen is drawn here even
    // without edits.
    if (m_screen.hasEdits() || screen.isNull()) {
        redraw();
        return;
    }
    // Without edits the screen is what the conversion drew, whose letters are the user's font's or none.
    m_drawn = screen;
    showOverlay();
}

// The tool, the fill code and the glyphs stay as chosen. No changed is emitted here, unlike the
// paths through showOverlay.
void ScreenEditor::reset() {
    m_tape.reset();
    m_screen = EditedScreen();
    m_selection.reset();
    m_textCursor.reset();
    m_drawn = QImage();
    m_shown = QImage();
}

// Only the address is kept, so the glyphs must live as long as the editor uses them. Without edits
// m_drawn stays as the conversion drew it.
void ScreenEditor::setGlyphs(const FontGlyphs& glyphs) {
    m_glyphs = &glyphs;
    if (m_tape && m_screen.hasEdits()) {
        redraw();
    }
}

Bytes ScreenEditor::editedTapeImage() const {
    return m_tape ? SaveTapeScreen(*m_tape, m_screen.codes()) : Bytes();
}

// Reads only the user's layer; the tape image the editor holds is neither used nor changed.
Bytes ScreenEditor::withEdits(const Bytes& tapeImage, MachineId machine) const {
    return EditedTapeImage(tapeImage, machine, m_screen.edits());
}

void ScreenEditor::setTool(EditTool tool) {
    m_tool = tool;
    m_strokeEnd.reset();
    m_selectFrom.reset();
    m_moveFrom.reset();
    // Choosing Text again keeps the cursor, and choosing Select again keeps the selection; another
    // tool drops them.
    if (tool != EditTool::Text) {
        m_textCursor.reset();
    }
    if (tool != EditTool::Select) {
        m_selection.reset();
    }
    showOverlay();
}

// Numbers the block pixels over the whole screen, two to a cell each way. At 6 dots a cell, x = 16
// lies in column 2 at dot 4, past the first 3, so its block pixel is 2 * 2 + 1 = 5.
std::optional<ScreenEditor::BlockPixel> ScreenEditor::blockPixelAt(QPoint pixel) const {
    const std::optional<CellPosition> cell = cellAt(pixel);
    if (!cell) {
        return std::nullopt;
    }
    // The lines around the glyph belong to the nearer half.
    const int line = pixel.y() % m_mode.linesPerRow - m_mode.firstGlyphLine;
    return BlockPixel{cell->column * 2 + (pixel.x() % kCellDots >= kBlockDots ? 1 : 0),
                      cell->row * 2 + (line >= kBlockLines ? 1 : 0)};
}

std::optional<CellPosition> ScreenEditor::cellAt(QPoint pixel) const {
    // Negative positions are refused before the division, which rounds towards zero: -3 / 6 would
    // give column 0.
    if (!hasScreen() || pixel.x() < 0 || pixel.y() < 0) {
        return std::nullopt;
    }
    const CellPosition cell{pixel.x() / kCellDots, pixel.y() / m_mode.linesPerRow};
    return m_screen.contains(cell) ? std::optional(cell) : std::nullopt;
}

QString ScreenEditor::cellText(QPoint pixel) const {
    const std::optional<CellPosition> cell = cellAt(pixel);
    if (!cell) {
        return {};
    }
    // Two digits at least, so code 10 reads 0A.
    const QString code = QString::number(m_screen.code(*cell), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    return QStringLiteral("Столбец %1, строка %2, код %3").arg(cell->column).arg(cell->row).arg(code);
}

void ScreenEditor::press(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const std::optional<CellPosition> cell = cellAt(pixel);
    if (!cell) {
        return;
    }
    switch (m_tool) {
        case EditTool::Pencil:
            if (button == Qt::LeftButton || button == Qt::RightButton) {
                // The button at the press settles lighting or darkening for the whole stroke. The
                // group opens before the first pixel is set, and m_strokeEnd is emptied so that no
                // line is drawn from an earlier stroke.
                m_strokeLights = button == Qt::LeftButton;
                m_screen.beginGroup();
                m_strokeEnd.reset();
                // The dereference holds because blockPixelAt fails only where cellAt does, and
                // cellAt has just found a cell.
                strokeTo(*blockPixelAt(pixel));
            }
            break;
        case EditTool::Text:
            m_textCursor = cell;
            // Enter comes back to this column, and the arrow keys leave it alone, so typed lines
            // start under the pressed cell.
            m_textStartColumn = cell->column;
            showOverlay();
            break;
        case EditTool::Crop:
            break;
        case EditTool::Select:
            // A press inside the selection takes hold of it; one outside starts a new selection of
            // a single cell. Ctrl is read here, so pressing or letting it go during the drag
            // changes nothing.
            if (m_selection && holds(*m_selection, *cell)) {
                m_moveFrom = cell;
                m_moveCopies = modifiers.testFlag(Qt::ControlModifier);
            } else {
                m_selectFrom = cell;
                m_selection = spanned(*cell, *cell);
                showOverlay();
            }
            break;
    }
}

// A point off the screen is skipped; the stroke's next point on it is joined by a straight line to
// the last one. A drag that moves the selection shows nothing until the release.
void ScreenEditor::drag(QPoint pixel) {
    if (m_tool == EditTool::Pencil && m_strokeEnd) {
        if (const std::optional<BlockPixel> to = blockPixelAt(pixel)) {
            strokeTo(*to);
        }
        return;
    }
    if (m_tool == EditTool::Select && m_selectFrom) {
        const std::optional<CellPosition> cell = cellAt(pixel);
        if (cell) {
            m_selection = spanned(*m_selectFrom, *cell);
            showOverlay();
        }
    }
}

void ScreenEditor::release(QPoint pixel) {
    if (m_strokeEnd) {
        m_strokeEnd.reset();
        m_screen.endGroup();
        emit changed();
        return;
    }
    // A selecting drag needs no more work, as m_selection already follows its last cell.
    m_selectFrom.reset();
    if (!m_moveFrom) {
        return;
    }
    // Taken and emptied at once, so each return below also ends the drag.
    const CellPosition from = *std::exchange(m_moveFrom, std::nullopt);
    const std::optional<CellPosition> to = cellAt(pixel);
    if (!to || *to == from) {
        return;
    }
    const CellRect area = *m_selection;
    // The area shifts by as much as the mouse did: an area at column 2 held at column 4 and let go
    // at column 9 goes to column 7. The corner may be negative.
    const CellPosition corner{area.column + to->column - from.column, area.row + to->row - from.row};
    edit([&] {
        if (m_moveCopies) {
            m_screen.copy(area, corner);
        } else {
            m_screen.move(area, corner);
        }
    });
    // The selection goes with what it holds, cut at the screen's edges as the copy is.
    const int right = std::min(corner.column + area.columns, m_screen.columns());
    const int bottom = std::min(corner.row + area.rows, m_screen.rows());
    const CellPosition topLeft{std::max(corner.column, 0), std::max(corner.row, 0)};
    // The right and bottom edges are exclusive, hence the minus one. Four columns at column 2,
    // held at 3 and let go at 0, get corner -1 and right edge 3, so columns 0 to 2 stay selected.
    // The cell under the mouse is in the moved area and on the screen, so the cut never leaves it
    // empty.
    m_selection = spanned(topLeft, {right - 1, bottom - 1});
    showOverlay();
}

void ScreenEditor::strokeTo(BlockPixel to) {
    // Every block pixel on the line from the last one, one step along the longer axis at a time.
    const BlockPixel from = m_strokeEnd.value_or(to);
    // From (0, 0) to (4, 2) there are 4 steps, x goes 0 to 4 and y takes 0, 0, 1, 1, 2. A press
    // has zero steps and sets its one pixel without dividing by zero.
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    edit([&] {
        for (int step = 0; step <= steps; ++step) {
            const int x = steps == 0 ? to.x : from.x + (to.x - from.x) * step / steps;
            const int y = steps == 0 ? to.y : from.y + (to.y - from.y) * step / steps;
            m_screen.setBlockPixel(x, y, m_strokeLights);
        }
    });
    // Besides being the start of the next piece, a set m_strokeEnd tells drag and release that a
    // stroke is under way.
    m_strokeEnd = to;
}

bool ScreenEditor::wantsKey(const QKeyEvent& event) const {
    // With Ctrl or Alt a key is the window's shortcut (Alt+Shift+Backspace is a redo), never the screen's.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;
    }
    const int key = event.key();
    if (m_tool == EditTool::Select) {
        return m_selection && (key == Qt::Key_Delete || key == Qt::Key_Backspace || key == Qt::Key_Escape);
    }
    if (m_tool != EditTool::Text || !m_textCursor) {
        return false;
    }
    constexpr int kCursorKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Left,
                                   Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down,      Qt::Key_Escape};
    if (std::find(std::begin(kCursorKeys), std::end(kCursorKeys), key) != std::end(kCursorKeys)) {
        return true;
    }
    // Keys whose text is a control character, such as Tab, are left to the window.
    return !event.text().isEmpty() && event.text().at(0).isPrint();
}

bool ScreenEditor::key(const QKeyEvent& event) {
    // Past this check there is either the select tool with a selection or the text tool with a
    // cursor, so m_textCursor can be dereferenced below.
    if (!wantsKey(event)) {
        return false;
    }
    if (m_tool == EditTool::Select) {
        if (event.key() == Qt::Key_Escape) {
            m_selection.reset();
            showOverlay();
        } else {
            clearSelection();
        }
        return true;
    }
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The column is set before the move down, so on the last row, where the row cannot
            // grow, Enter still returns to the starting column.
            m_textCursor = CellPosition{m_textStartColumn, m_textCursor->row};
            moveTextCursor(0, 1);
            break;
        case Qt::Key_Backspace:
            // The cursor steps back first, as typing leaves it after the letter: a letter put in
            // column 5 leaves it in 6, and Backspace blanks 5.
            moveTextCursor(-1, 0);
            edit([&] { m_screen.putCode(*m_textCursor, ' '); });
            break;
        case Qt::Key_Left:
            moveTextCursor(-1, 0);
            break;
        case Qt::Key_Right:
            moveTextCursor(1, 0);
            break;
        case Qt::Key_Up:
            moveTextCursor(0, -1);
            break;
        case Qt::Key_Down:
            moveTextCursor(0, 1);
            break;
        case Qt::Key_Escape:
            m_textCursor.reset();
            showOverlay();
            break;
        default:
            typeText(event.text());
            break;
    }
    return true;
}

void ScreenEditor::selectAll() {
    if (hasScreen()) {
        m_selection = CellRect{0, 0, m_screen.columns(), m_screen.rows()};
        showOverlay();
    }
}

void ScreenEditor::typeText(const QString& text) {
    edit([&] {
        // When this throws, the cursor stays where it was and edit reports the refusal. The cursor
        // is set inside the operation so that the overlay drawn after it shows the new place.
        const CellPosition after = m_screen.typeText(*m_textCursor, text.toStdString());
        // The cursor stays on the last cell of a full row: the next letter goes over it.
        m_textCursor = CellPosition{std::min(after.column, m_screen.columns() - 1), after.row};
    });
}

// Needs a text cursor and a screen with cells, since std::clamp requires a lower bound no greater
// than the upper. The cursor stops at the edges and does not wrap to another row.
void ScreenEditor::moveTextCursor(int columns, int rows) {
    const CellPosition moved{std::clamp(m_textCursor->column + columns, 0, m_screen.columns() - 1),
                             std::clamp(m_textCursor->row + rows, 0, m_screen.rows() - 1)};
    m_textCursor = moved;
    showOverlay();
}

void ScreenEditor::fillSelection() {
    if (m_selection) {
        edit([&] { m_screen.fill(*m_selection, m_fillCode); });
    }
}

void ScreenEditor::clearSelection() {
    if (m_selection) {
        edit([&] { m_screen.clear(*m_selection); });
    }
}

void ScreenEditor::invertSelection() {
    if (m_selection) {
        edit([&] { m_screen.invert(*m_selection); });
    }
}

void ScreenEditor::undo() {
    // Copied beforehand because undo tells only whether it did something; the cells to repaint are
    // found by comparing codes.
    const Bytes before = m_screen.codes();
    if (m_screen.undo()) {
        redrawChanged(before);
    }
}

void ScreenEditor::redo() {
    const Bytes before = m_screen.codes();
    if (m_screen.redo()) {
        redrawChanged(before);
    }
}

void ScreenEditor::clearEdits() {
    if (m_screen.hasEdits()) {
        edit([&] { m_screen.clearEdits(); });
    }
}

// Does not go through edit, so an Error reaches the caller instead of becoming a refused signal.
void ScreenEditor::applyEdits(const std::vector<CellEdit>& edits) {
    m_screen.applyEdits(edits);
    redraw();
}

// The repaint follows a refusal too, so cells changed before the operation threw would still be
// shown. Exceptions other than Error pass through to the caller.
template <typename Operation>
void ScreenEditor::edit(Operation operation) {
    if (!hasScreen()) {
        return;
    }
    const Bytes before = m_screen.codes();
    try {
        operation();
    } catch (const Error& error) {
        emit refused(QString::fromStdString(error.what()));
    }
    redrawChanged(before);
}

void ScreenEditor::redrawChanged(const Bytes& before) {
    const Bytes after = m_screen.codes();
    // The drawn screen is the cells' grid drawn a pixel a dot, unless a free-size file's written grid differs from
    // the one its bytes tell: then only drawing it whole places the cells.
    const bool cellsInPlace =
        m_drawn.width() >= m_screen.columns() * kCellDots && m_drawn.height() >= m_screen.rows() * m_mode.linesPerRow &&
        (m_tape->inspection.layout != TapeLayout::FreeSize || !m_grid || m_grid->columns == m_screen.columns()) &&
        before.size() == after.size();
    // The size checks also send a drawing smaller than the grid to a full redraw, and equal
    // lengths let one index walk both sets of codes.
    if (!cellsInPlace) {
        redraw();
        return;
    }
    QPainter painter(&m_drawn);
    for (std::size_t index = 0; index < after.size(); ++index) {
        if (before[index] != after[index]) {
            // The codes run row by row: with 32 columns, index 70 is column 6 of row 2.
            const int column = static_cast<int>(index % static_cast<std::size_t>(m_screen.columns()));
            const int row = static_cast<int>(index / static_cast<std::size_t>(m_screen.columns()));
            // The one cell drawn as the whole screen draws it.
            const QImage cell = ImageFrom(RenderScreen(std::string_view(&after[index], 1), 1, 1, m_mode, 1, m_glyphs));
            painter.drawImage(column * kCellDots, row * m_mode.linesPerRow, cell);
        }
    }
    // Ended here so that m_drawn is finished and no longer painted on when showOverlay copies it.
    painter.end();
    showOverlay();
}

void ScreenEditor::redraw() {
    if (!m_tape) {
        return;
    }
    // Drawn from the tape image with the edits in it, at scale 1 so that a pixel is a dot, as
    // cellAt counts them.
    m_drawn = ImageFrom(RenderScreenPreview(editedTapeImage(), 1, m_glyphs, m_grid, *m_tape->inspection.machine));
    showOverlay();
}

QRect ScreenEditor::pixelsOf(CellRect cells) const {
    return {cells.column * kCellDots, cells.row * m_mode.linesPerRow, cells.columns * kCellDots,
            cells.rows * m_mode.linesPerRow};
}

void ScreenEditor::showOverlay() {
    // QImage shares its pixels until one copy is painted on, so the marks below go into m_shown
    // alone and m_drawn stays unmarked.
    m_shown = m_drawn;
    if (!m_shown.isNull() && (m_selection || m_textCursor)) {
        QPainter painter(&m_shown);
        if (m_selection) {
            painter.setPen(QColor(kEditMarkColour));
            // A one-pixel pen draws the right and bottom sides just past the rectangle: a width of
            // 6 would cover 7 pixels, so one is taken off to stay within the cells.
            painter.drawRect(pixelsOf(*m_selection).adjusted(0, 0, -1, -1));
        }
        if (m_textCursor) {
            // Under the glyph's lines, as a terminal's cursor; in rows without a gap, on the glyph's lowest line.
            const QRect cell = pixelsOf({m_textCursor->column, m_textCursor->row, 1, 1});
            const int line = std::min(m_mode.firstGlyphLine + kGlyphLines, m_mode.linesPerRow - 1);
            painter.fillRect(cell.left(), cell.top() + line, cell.width(), 1, QColor(kCursorColour));
        }
    }
    // Emitted even with nothing to mark, since callers also come here after changing m_drawn.
    emit changed();
}

}  // namespace mikropic
