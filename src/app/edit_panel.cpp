/*
 * Builds the editing panel as one column of button rows around a character picker. The constructor
 * does all the work: small helpers make each button with its caption, tip and object name, and the
 * tool buttons join an exclusive group that tracks the current tool. No click is connected to an
 * action here. Creation order matters, since Qt's default tab order follows it, here from the top
 * row down.
 */
#include "app/edit_panel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "app/character_picker.h"
#include "app/screen_editor.h"

namespace mikropic {

namespace {

template <typename Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QToolButton* toolButton(const QString& caption, const QString& tip, const char* name, QWidget* parent) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(caption);
    button->setToolTip(tip);
    // A checkable button stays down after the click, which lets the exclusive group show the
    // current tool.
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A tool button is fixed in width by default; Expanding lets the tools fill the row together.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QPushButton* pushButton(const QString& caption, const QString& tip, const char* name, QWidget* parent) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setToolTip(tip);
    return button;
}

// The row has no parent yet: the caller must hand it to addLayout, which takes it over. The
// controls already belong to the panel, so the row only places them.
QHBoxLayout* rowOf(std::initializer_list<QWidget*> controls) {
    auto* row = new QHBoxLayout;
    for (QWidget* control : controls) {
        row->addWidget(control);
    }
    return row;
}

}  // namespace

EditPanel::EditPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EditPanel"));
    auto* column = new QVBoxLayout(this);

    pencilButton =
        toolButton(QStringLiteral("Карандаш"), QStringLiteral("Блочные точки: левая кнопка зажигает, правая гасит"),
                   "PencilButton", this);
    textButton =
        toolButton(QStringLiteral("Текст"), QStringLiteral("Щелкните по клетке и печатайте; Enter — следующая строка"),
                   "TextButton", this);
    selectButton =
        toolButton(QStringLiteral("Выделение"),
                   QStringLiteral("Прямоугольник клеток; перетащите выделенное, чтобы сдвинуть, с Ctrl — скопировать"),
                   "SelectButton", this);
    cropButton = toolButton(QStringLiteral("Кадр"),
                            QStringLiteral("Часть картинки для перекодировки: обведите ее; щелчок — вся картинка"),
                            "CropButton", this);
    toolButtons = new QButtonGroup(this);
    toolButtons->setExclusive(true);
    // Each id is the tool's own EditTool value, so the group's checked id can be cast back to a
    // tool. Left out, the group would number the buttons itself, from -2 downwards.
    toolButtons->addButton(pencilButton, static_cast<int>(EditTool::Pencil));
    toolButtons->addButton(textButton, static_cast<int>(EditTool::Text));
    toolButtons->addButton(selectButton, static_cast<int>(EditTool::Select));
    toolButtons->addButton(cropButton, static_cast<int>(EditTool::Crop));
    // An exclusive group starts with nothing checked. After this a click can change the tool but
    // not clear it.
    pencilButton->setChecked(true);
    column->addLayout(rowOf({pencilButton, textButton, selectButton, cropButton}));

    fillButton =
        pushButton(QStringLiteral("Заполнить"), QStringLiteral("Выделенное — выбранным символом"), "FillButton", this);
    clearButton =
        pushButton(QStringLiteral("Очистить"), QStringLiteral("Выделенное — темным (Delete)"), "ClearButton", this);
    invertButton = pushButton(QStringLiteral("Инвертировать"), QStringLiteral("Блочные точки выделенного наоборот"),
                              "InvertButton", this);
    column->addLayout(rowOf({fillButton, clearButton, invertButton}));

    picker = new CharacterPicker(this);
    column->addWidget(picker, 0, Qt::AlignHCenter);

    undoButton = pushButton(QStringLiteral("Отменить"), QStringLiteral("Ctrl+Z"), "UndoButton", this);
    redoButton = pushButton(QStringLiteral("Повторить"), QStringLiteral("Ctrl+Shift+Z"), "RedoButton", this);
    clearEditsButton =
        pushButton(QStringLiteral("Убрать правки"),
                   QStringLiteral("Экран снова такой, каким его сделала перекодировка"), "ClearEditsButton", this);
    column->addLayout(rowOf({undoButton, redoButton, clearEditsButton}));

    auto* files = new QGridLayout;
    openTapeButton = pushButton(QStringLiteral("Открыть ленту…"), QStringLiteral("Файл ленты как экран для правки"),
                                "OpenTapeButton", this);
    openProjectButton = pushButton(QStringLiteral("Открыть проект…"), QString(), "OpenProjectButton", this);
    saveProjectButton =
        pushButton(QStringLiteral("Сохранить проект…"), QStringLiteral("Картинка, настройки и правки в одном файле"),
                   "SaveProjectButton", this);
    // Row 0 spans both columns, so this button is as wide as the two project buttons below it.
    files->addWidget(openTapeButton, 0, 0, 1, 2);
    files->addWidget(openProjectButton, 1, 0);
    files->addWidget(saveProjectButton, 1, 1);
    column->addLayout(files);
    // Takes the spare height, so that the rows stay together at the top of a taller panel.
    column->addStretch();
}

}  // namespace mikropic
