/*
 * Connects the screen editor to the main window through a dock with the editing panel, a button
 * that shows it, shortcuts and an event filter on the picture view. The filter offers mouse events
 * first to the crop tool, which measures them against m_picture; otherwise they become screen
 * pixels and go to m_editor. The editor keeps the tool, the selection and the edits, and its
 * changed signal updates the panel's buttons and is passed on as screenChanged. Edits handed to
 * applyWhenDrawn() wait until screenSet() finds a screen to put them on.
 */
#include "app/screen_editing.h"

#include <QAction>
#include <QButtonGroup>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/character_picker.h"
#include "app/edit_panel.h"
#include "app/picture_view.h"
#include "glyphs/drawn_font.h"

namespace mikropic {

namespace {

// How long the status bar tells why an edit was refused.
constexpr int kRefusalMilliseconds = 8000;

// Ctrl+Shift+Z on every platform, beside the platform's own keys for redo (Ctrl+Y on Windows).
QList<QKeySequence> redoKeys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence everywhere(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // Some platforms already list this sequence for redo; it is added only where it is absent,
    // after the platform's own keys.
    if (!keys.contains(everywhere)) {
        keys.append(everywhere);
    }
    return keys;
}

}  // namespace

// Without a crop the picture comes back as it is. With one, the marks are painted on a copy,
// converted because QPainter cannot paint on indexed images; the caller's picture stays unchanged.
QImage CropShown(const QImage& picture, const std::optional<PictureRectangle>& crop) {
    if (!crop) {
        return picture;
    }
    QImage shown = picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&shown);
    // Outside the part converted the picture is dimmed; the outline is a pixel outside it, so that it covers none of
    // the part's own pixels.
    const QRect part(crop->left, crop->top, crop->width, crop->height);
    // The rectangles of a region do not overlap, so no pixel is dimmed twice. Black at alpha 128
    // roughly halves a colour: 255 becomes 127.
    const QRegion outside = QRegion(shown.rect()).subtracted(part);
    for (const QRect& each : outside) {
        painter.fillRect(each, QColor(0, 0, 0, 128));
    }
    painter.setPen(QColor(kEditMarkColour));
    // A one-pixel pen draws the right and bottom lines at left + width and top + height. A part 20
    // wide at 10 covers 10..29; adjusted it starts at 9 with width 21, so the lines fall on 9 and
    // 30. At the picture's edge a line lies outside the image and is not seen.
    painter.drawRect(part.adjusted(-1, -1, 0, 0));
    return shown;
}

// The window owns this object and the dock, and the dock takes over the panel in setWidget().
ScreenEditing::ScreenEditing(QMainWindow& window, PictureView& view)
    : QObject(&window), m_window(window), m_view(view), m_panel(new EditPanel) {
    m_dock = new QDockWidget(QStringLiteral("Правка"), &window);
    m_dock->setObjectName(QStringLiteral("EditDock"));
    m_dock->setFeatures(QDockWidget::DockWidgetClosable);
    m_dock->setAllowedAreas(Qt::LeftDockWidgetArea);
    m_dock->setWidget(m_panel);
    window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_dock->hide();
    m_editButton = new QPushButton(QStringLiteral("Правка"), &window);
    m_editButton->setObjectName(QStringLiteral("EditButton"));
    m_editButton->setCheckable(true);
    m_editButton->setToolTip(QStringLiteral("Карандаш, текст и выделение на экране"));
    // The button and the dock set each other, and the exchange ends because setChecked() emits
    // nothing when the state stays the same. Closing the dock by its own cross therefore also
    // arrives here and emits panelShown.
    connect(m_editButton, &QPushButton::toggled, this, [this](bool shown) {
        m_dock->setVisible(shown);
        emit panelShown(shown);
    });
    // isHidden() is asked instead of taking the signal's argument: hiding the whole window also
    // makes the dock invisible, but does not count as closing it, so the button stays pressed.
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this] { m_editButton->setChecked(!m_dock->isHidden()); });

    view.installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and hovering could not tell the
    // cell.
    view.setMouseTracking(true);
    view.setFocusPolicy(Qt::ClickFocus);
    connectPanel();
    addShortcuts(window);
    // Connected after connectPanel(), so the buttons are up to date before screenChanged goes out,
    // and the first changed emitted there reaches only the buttons.
    connect(&m_editor, &ScreenEditor::changed, this, &ScreenEditing::screenChanged);
    connect(&m_editor, &ScreenEditor::refused, this,
            [this](const QString& text) { m_window.statusBar()->showMessage(text, kRefusalMilliseconds); });
}

void ScreenEditing::connectPanel() {
    EditPanel& panel = *m_panel;
    // The button ids are the values of EditTool. idToggled comes for the tool left as well as the
    // one entered, so cropChosen tells both the start and the end of cropping.
    connect(panel.toolButtons, &QButtonGroup::idToggled, this, [this](int tool, bool checked) {
        if (checked) {
            m_editor.setTool(static_cast<EditTool>(tool));
        }
        if (static_cast<EditTool>(tool) == EditTool::Crop) {
            emit cropChosen(checked);
        }
    });
    connect(panel.picker, &CharacterPicker::chosen, this, [this](std::uint8_t code) { m_editor.setFillCode(code); });
    connect(panel.fillButton, &QPushButton::clicked, this, [this] { m_editor.fillSelection(); });
    connect(panel.clearButton, &QPushButton::clicked, this, [this] { m_editor.clearSelection(); });
    connect(panel.invertButton, &QPushButton::clicked, this, [this] { m_editor.invertSelection(); });
    connect(panel.undoButton, &QPushButton::clicked, this, [this] { m_editor.undo(); });
    connect(panel.redoButton, &QPushButton::clicked, this, [this] { m_editor.redo(); });
    connect(panel.clearEditsButton, &QPushButton::clicked, this, [this] { m_editor.clearEdits(); });
    connect(&m_editor, &ScreenEditor::changed, this, [this] {
        const EditedScreen& screen = m_editor.screen();
        m_panel->undoButton->setEnabled(screen.canUndo());
        m_panel->redoButton->setEnabled(screen.canRedo());
        m_panel->clearEditsButton->setEnabled(screen.hasEdits());
        const bool selected = m_editor.selection().has_value();
        for (QPushButton* button : {m_panel->fillButton, m_panel->clearButton, m_panel->invertButton}) {
            button->setEnabled(selected);
        }
    });
    // Nothing has changed yet; this runs the handler above once to give the buttons their starting
    // state.
    emit m_editor.changed();
}

// The actions sit in no menu here; adding them to the window is what makes their shortcuts work.
void ScreenEditing::addShortcuts(QMainWindow& window) {
    auto* undo = new QAction(QStringLiteral("Отменить"), &window);
    undo->setObjectName(QStringLiteral("UndoAction"));
    undo->setShortcuts(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, [this] { m_editor.undo(); });
    auto* redo = new QAction(QStringLiteral("Повторить"), &window);
    redo->setObjectName(QStringLiteral("RedoAction"));
    redo->setShortcuts(redoKeys());
    connect(redo, &QAction::triggered, this, [this] { m_editor.redo(); });
    auto* selectAll = new QAction(QStringLiteral("Выделить все"), &window);
    selectAll->setObjectName(QStringLiteral("SelectAllAction"));
    selectAll->setShortcuts(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, this, [this] {
        if (editsNow()) {
            m_panel->selectButton->setChecked(true);
            m_editor.selectAll();
        }
    });
    window.addActions({undo, redo, selectAll});
}

// A null font means the drawn glyphs. The editor and the picker get the same ones, so that a
// character looks alike in both.
void ScreenEditing::setFont(std::shared_ptr<const MachineFont> font) {
    m_font = std::move(font);
    const FontGlyphs& glyphs = m_font ? m_font->glyphs() : DrawnFontGlyphs();
    m_editor.setGlyphs(glyphs);
    m_panel->picker->setGlyphs(glyphs);
}

// The edits are only stored, even if a screen is already there; a second call before screenSet()
// replaces the first.
void ScreenEditing::applyWhenDrawn(std::vector<CellEdit> edits) {
    m_waitingEdits = std::move(edits);
}

void ScreenEditing::screenSet() {
    if (m_waitingEdits && m_editor.hasScreen()) {
        // The waiting edits are emptied before they are applied, so that they go onto one screen
        // only. Without a screen they keep waiting.
        const std::vector<CellEdit> edits = *std::exchange(m_waitingEdits, std::nullopt);
        m_editor.applyEdits(edits);
    }
}

bool ScreenEditing::editsNow() const {
    return m_viewShowsScreen && m_editor.hasScreen() && !m_dock->isHidden();
}

QPoint ScreenEditing::screenPixel(QPointF viewPoint) const {
    const QSize image = m_editor.image().size();
    if (image.isEmpty() || m_view.width() <= 0 || m_view.height() <= 0) {
        return {-1, -1};
    }
    return {static_cast<int>(std::floor(viewPoint.x() * image.width() / m_view.width())),
            static_cast<int>(std::floor(viewPoint.y() * image.height() / m_view.height()))};
}

void ScreenEditing::showCellUnderMouse(QPointF viewPoint) {
    const QString text = m_viewShowsScreen ? m_editor.cellText(screenPixel(viewPoint)) : QString();
    if (text.isEmpty()) {
        m_window.statusBar()->clearMessage();
    } else {
        m_window.statusBar()->showMessage(text);
    }
}

// Returns true when the crop tool has taken the event, also for moves before any drag has begun,
// so that the editor does not see them.
bool ScreenEditing::cropOnPicture(const QMouseEvent& mouse) {
    if (m_editor.tool() != EditTool::Crop || m_picture.isEmpty() || m_dock->isHidden()) {
        return false;
    }
    const QPointF scaled(mouse.position().x() * m_picture.width() / std::max(m_view.width(), 1),
                         mouse.position().y() * m_picture.height() / std::max(m_view.height(), 1));
    // Clamped, so that a drag past the edge stays on the last pixel: 799 at most for a picture 800
    // wide.
    const QPoint pixel(std::clamp(static_cast<int>(std::floor(scaled.x())), 0, m_picture.width() - 1),
                       std::clamp(static_cast<int>(std::floor(scaled.y())), 0, m_picture.height() - 1));
    if (mouse.type() == QEvent::MouseButtonPress && mouse.button() == Qt::LeftButton) {
        m_cropFrom = pixel;
    }
    if (!m_cropFrom) {
        return true;
    }
    const bool finished = mouse.type() == QEvent::MouseButtonRelease;
    // normalized() orders the corners for a drag up or to the left. Each move reports the
    // rectangle with finished false, the release with true.
    emit cropDragged(QRect(*m_cropFrom, pixel).normalized(), finished);
    if (finished) {
        m_cropFrom.reset();
    }
    return true;
}

// Returning true keeps the event from the view; false lets the view handle it as well.
bool ScreenEditing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_view) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (cropOnPicture(*mouse)) {
                return true;
            }
            // Comes before the check, so that the cell is told even while the panel is closed.
            showCellUnderMouse(mouse->position());
            if (!editsNow()) {
                return false;
            }
            const QPoint pixel = screenPixel(mouse->position());
            if (event->type() == QEvent::MouseButtonPress) {
                // Keys reach this filter only while the view has the focus, which the text tool
                // depends on.
                m_view.setFocus(Qt::MouseFocusReason);
                m_editor.press(pixel, mouse->button(), mouse->modifiers());
            } else if (event->type() == QEvent::MouseMove) {
                m_editor.drag(pixel);
            } else {
                m_editor.release(pixel);
            }
            // Hovering tells the cell again, now that the press may have changed its code.
            showCellUnderMouse(mouse->position());
            return true;
        }
        case QEvent::Leave:
            m_window.statusBar()->clearMessage();
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Letters typed on the screen are the text tool's, not the window's shortcuts.
            if (!editsNow() || !m_editor.wantsKey(*key)) {
                return false;
            }
            // Qt asks with ShortcutOverride before it fires a shortcut. Accepting it makes the
            // same key arrive as an ordinary KeyPress, which then goes to the editor.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            return m_editor.key(*key);
        }
        default:
            return false;
    }
}

}  // namespace mikropic
