#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <memory>
#include <optional>
#include <vector>

#include "app/screen_editor.h"
#include "glyphs/machine_font.h"
#include "preparation/picture_preparation.h"

class QAction;
class QDockWidget;
class QMainWindow;
class QMouseEvent;
class QPushButton;

namespace mikropic {

class EditPanel;
class PictureView;

// The picture with the crop outlined over it; the picture itself without one.
QImage CropShown(const QImage& picture, const std::optional<PictureRectangle>& crop);

// The window's editing of the screen it shows: the "Правка" panel docked at the left, shown and hidden by the
// bar's "Правка" button; the presses, drags and keys on the view turned into the editor's tools while the panel
// is shown and the view shows the screen; the status line saying the cell under the mouse; undo and redo on the
// window's keys (Ctrl+Z, Ctrl+Shift+Z and the platform's own). The window feeds it each conversion drawn and
// asks it for the screen to show and the tape image to save.
class ScreenEditing : public QObject {
    Q_OBJECT

  public:
    ScreenEditing(QMainWindow& window, PictureView& view);

    ScreenEditor& editor() { return m_editor; }
    const ScreenEditor& editor() const { return m_editor; }
    EditPanel& panel() const { return *m_panel; }
    QDockWidget& dock() const { return *m_dock; }
    QPushButton& editButton() const { return *m_editButton; }

    // The font the user has chosen, or none: the screen's letters and the picker's glyphs are drawn with it, else
    // with the font drawn for mikropic.
    void setFont(std::shared_ptr<const MachineFont> font);
    // The picture's size while the view shows it, for the crop tool; empty while it shows the screen.
    void setViewShowsPicture(QSize picture) { m_picture = picture; }
    // Whether the view shows the editor's screen, which alone the tools edit.
    void setViewShowsScreen(bool shown) { m_viewShowsScreen = shown; }
    bool viewShowsScreen() const { return m_viewShowsScreen; }
    // A project's cells, put in the user's layer as soon as a screen is there for them.
    void applyWhenDrawn(std::vector<CellEdit> edits);
    // A new screen has been set: cells waiting for one are applied. Throws Error as the editor does.
    void screenSet();

  signals:
    // The screen to show has changed.
    void screenChanged();
    // The crop tool is chosen or left: the view shows the picture while it is chosen.
    void cropChosen(bool chosen);
    // A drag on the picture with the crop tool, in the picture's pixels, the corners included; finished when the
    // button is let go.
    void cropDragged(QRect picturePixels, bool finished);
    // The panel is shown or hidden: the window makes room for it.
    void panelShown(bool shown);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connectPanel();
    void addShortcuts(QMainWindow& window);
    bool editsNow() const;
    // The pixel of the drawn screen under a point of the view, which may show it larger or smaller.
    QPoint screenPixel(QPointF viewPoint) const;
    void showCellUnderMouse(QPointF viewPoint);
    // A press, drag or release on the picture with the crop tool; returns whether it was the tool's.
    bool cropOnPicture(const QMouseEvent& mouse);

    QMainWindow& m_window;
    PictureView& m_view;
    ScreenEditor m_editor;
    EditPanel* m_panel;
    QDockWidget* m_dock;
    QPushButton* m_editButton;
    bool m_viewShowsScreen = false;
    QSize m_picture;
    // Where a crop's drag began, in the picture's pixels.
    std::optional<QPoint> m_cropFrom;
    std::optional<std::vector<CellEdit>> m_waitingEdits;
    std::shared_ptr<const MachineFont> m_font;
};

}  // namespace mikropic
