#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/bytes.h"
#include "core/character_cell.h"
#include "editing/edited_screen.h"
#include "editing/tape_screen.h"
#include "screen/machine.h"
#include "tape/screen_preview.h"

class QKeyEvent;

namespace mikropic {

// The selection's outline, the chosen glyph and the crop, in a colour the screen's black and white never take.
inline constexpr QRgb kEditMarkColour = qRgb(0x40, 0xA0, 0xFF);

// What a press on the screen does.
enum class EditTool {
    // Block pixels: the left button lights them, the right one darkens them, a drag draws a stroke.
    Pencil,
    // A press puts the text cursor on a cell; typing puts the machine's letters there, Enter goes to the next row.
    Text,
    // A drag selects a rectangle of cells; a drag from inside the selection moves it, with Ctrl copies it.
    Select,
    // A drag on the picture chooses the part of it converted; a click takes the whole picture again. The view shows
    // the picture while it is chosen, so the screen takes no presses then.
    Crop,
};

// The window's side of the screen the user edits: the tools that turn presses, drags and keys on the shown
// screen into the editable screen's operations, and the screen drawn with the edits, the selection and the text
// cursor. The editing itself (the user's layer, undo, the tape image with the edits) is the Qt-free core's; this
// only translates. Positions are in the pixels of the drawn screen, one pixel a dot as the window draws it.
class ScreenEditor : public QObject {
    Q_OBJECT

  public:
    explicit ScreenEditor(QObject* parent = nullptr);

    // A new conversion's tape image (or a tape image opened to edit), drawn as screen: the edits stay over its
    // cells. Throws Error for bytes in no layout.
    void setTapeImage(const Bytes& tapeImage, MachineId machine, std::optional<CellGrid> grid, const QImage& screen);
    // Forgets the screen and every edit: another picture is opened.
    void reset();
    bool hasScreen() const { return m_screen.columns() > 0; }
    // The glyphs the screen's letters are drawn with: the user's font, or the one drawn for mikropic.
    void setGlyphs(const FontGlyphs& glyphs);

    // The tape image set last with the edits in it: what Ok saves, what the view shows.
    Bytes editedTapeImage() const;
    // The same edits over another conversion's tape image (the save's own) for the machine. Throws Error as
    // setTapeImage does, and for edits outside its screen.
    Bytes withEdits(const Bytes& tapeImage, MachineId machine) const;
    const EditedScreen& screen() const { return m_screen; }
    // The screen as shown: drawn with the edits, the selection outlined and the text cursor marked.
    const QImage& image() const { return m_shown; }

    void setTool(EditTool tool);
    EditTool tool() const { return m_tool; }
    // The code the selection's fill puts, from the character picker.
    void setFillCode(std::uint8_t code) { m_fillCode = code; }
    std::uint8_t fillCode() const { return m_fillCode; }
    const std::optional<CellRect>& selection() const { return m_selection; }
    const std::optional<CellPosition>& textCursor() const { return m_textCursor; }

    // The cell under a pixel of the drawn screen, if any.
    std::optional<CellPosition> cellAt(QPoint pixel) const;
    // "Столбец 12, строка 5, код 17": the cell under a pixel, or an empty text off the screen.
    QString cellText(QPoint pixel) const;

    // The mouse on the drawn screen.
    void press(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void drag(QPoint pixel);
    void release(QPoint pixel);
    // A key on the screen: typed letters for the text tool, Enter, Backspace and the arrows; Delete clears the
    // selection, Escape drops it. Returns whether the key was the editor's.
    bool key(const QKeyEvent& event);
    // Whether key would take the key, so that the window's shortcuts leave it to the screen.
    bool wantsKey(const QKeyEvent& event) const;

    // The whole screen selected.
    void selectAll();
    // The selection's operations, each one step; without a selection, nothing.
    void fillSelection();
    void clearSelection();
    void invertSelection();
    void undo();
    void redo();
    // The user's layer emptied, as one step that undo takes back.
    void clearEdits();
    // Puts a project's cells in the user's layer. Throws Error as the screen does, changing nothing then.
    void applyEdits(const std::vector<CellEdit>& edits);

  signals:
    // The screen shown has changed: drawn again for an edit, a new conversion, the selection or the cursor.
    void changed();
    // A text for the user: a letter the machine lacks, a text running past the row's end.
    void refused(const QString& text);

  private:
    struct BlockPixel {
        int x = 0;
        int y = 0;
    };
    std::optional<BlockPixel> blockPixelAt(QPoint pixel) const;
    // The pixels of a stroke from the last one to this one, so that a fast drag leaves no gaps.
    void strokeTo(BlockPixel to);
    void typeText(const QString& text);
    void moveTextCursor(int columns, int rows);
    // Runs an operation of the screen and shows what it changed; a refusal is told, never thrown.
    template <typename Operation>
    void edit(Operation operation);
    // Draws the screen again after a change of its cells.
    void redraw();
    // Draws again only the cells whose codes differ from before.
    void redrawChanged(const Bytes& before);
    // The selection and the text cursor over the drawn screen.
    void showOverlay();
    QRect pixelsOf(CellRect cells) const;

    EditTool m_tool = EditTool::Pencil;
    std::optional<TapeScreen> m_tape;
    std::optional<CellGrid> m_grid;
    EditedScreen m_screen;
    const FontGlyphs* m_glyphs = nullptr;
    ScreenMode m_mode = kNormalScreenMode;
    QImage m_drawn;
    QImage m_shown;
    std::uint8_t m_fillCode = 0x17;

    // The stroke being drawn, and whether it lights or darkens.
    std::optional<BlockPixel> m_strokeEnd;
    bool m_strokeLights = true;
    std::optional<CellRect> m_selection;
    // A drag that selects: the cell it began on. A drag that moves the selection: the cell it began on, and
    // whether it copies.
    std::optional<CellPosition> m_selectFrom;
    std::optional<CellPosition> m_moveFrom;
    bool m_moveCopies = false;
    std::optional<CellPosition> m_textCursor;
    int m_textStartColumn = 0;
};

}  // namespace mikropic
