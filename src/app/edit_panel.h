#pragma once

#include <QWidget>

class QButtonGroup;
class QPushButton;
class QToolButton;

namespace mikropic {

class CharacterPicker;

// The "Правка" panel: the tools for the screen (pencil, text, selection), the selection's operations, the
// character picker, undo and redo, and the files of an edit (a tape image opened to edit, the project). The
// object names are the controls' own, by which tests find them.
class EditPanel : public QWidget {
    Q_OBJECT

  public:
    explicit EditPanel(QWidget* parent = nullptr);

    // The tool buttons, with EditTool's values as ids.
    QButtonGroup* toolButtons;
    QToolButton* pencilButton;
    QToolButton* textButton;
    QToolButton* selectButton;
    QToolButton* cropButton;
    QPushButton* fillButton;
    QPushButton* clearButton;
    QPushButton* invertButton;
    CharacterPicker* picker;
    QPushButton* undoButton;
    QPushButton* redoButton;
    QPushButton* clearEditsButton;
    QPushButton* openTapeButton;
    QPushButton* openProjectButton;
    QPushButton* saveProjectButton;
};

}  // namespace mikropic
