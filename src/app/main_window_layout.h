#pragma once

#include <QSize>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace mikropic {

class PictureView;
class PreparationPanel;

// The window's controls, made on the window at their fixed places and sizes with their captions, and their tab
// order; the captions that name the chosen machine, and the window's title, are the window's to set. Each control's
// object name is its fixed name ("Button1", "CheckBox1" …), by which tests find it. The window owns the controls; this
// only points at them.
struct MainWindowLayout {
    // Makes the controls on the window, with its icon, font, place and size.
    explicit MainWindowLayout(QMainWindow& window);

    // Lets the client area reach as far as its controls, so that the window scrolls to a picture larger than
    // itself.
    void updateScrollExtent() const;
    // The save button widened by as much as its caption is longer than the design's, the Mikrosha's; the
    // picture's size after it moves along.
    void fitSaveButtonToCaption() const;
    // The client area that shows every control and a view of the given size whole, never smaller than the
    // design's.
    QSize wantedClientSize(QSize viewSize) const;

    // The window's client area, which scrolls when the picture reaches beyond it; every other fixed
    // control lies on the client area or on one of its panels, the options panel beside it.
    QWidget* centralArea;
    QScrollArea* scrollArea;
    QWidget* clientArea;
    QPushButton* openButton;
    QPushButton* saveButton;
    QPushButton* helpButton;
    QLabel* sizeCaption;
    QLabel* sizeLabel;
    PictureView* pictureView;

    QFrame* helpPanel;
    QLabel* helpTitle;
    QPushButton* helpCloseButton;
    QPlainTextEdit* helpText;

    // Beside the client area while shown, so that the view shows what each option changes.
    QFrame* optionsPanel;
    QLabel* addressCaption;
    QLineEdit* addressEdit;
    QCheckBox* standardScreenBox;
    // A hidden option: it follows the standard screen box and is never shown.
    QCheckBox* pictureProgramBox;
    QCheckBox* autostartBox;
    QCheckBox* compressLinesBox;
    QGroupBox* borderGroup;
    // The border's items, with BorderChoice's values as ids: 0 "Черный", 1 "Белый".
    QButtonGroup* borderButtons;
    // The machine the file is for, one item a machine with its MachineId as the item's data: "Микроша",
    // "Радио-86РК".
    QComboBox* machineBox;
    QPushButton* cancelButton;
    QPushButton* okButton;

    QFileDialog* openFileDialog;

    // The Mikrosha view, around the fixed controls without moving any: a bar under the client area with the
    // hint line, the zoom box ("Вписать", "1×", "2×", "3×", ViewZoom's order), the "Как на Микроше" toggle, the
    // "Подготовка" button and the "О программе" button, and the preparation panel docked at the right.
    QLabel* hintLabel;
    QComboBox* zoomBox;
    QCheckBox* screenToggle;
    QPushButton* prepareButton;
    QToolButton* aboutButton;
    QDockWidget* preparationDock;
    PreparationPanel* preparationPanel;
};

}  // namespace mikropic
