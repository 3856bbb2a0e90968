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
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QPushButton* pushButton(const QString& caption, const QString& tip, const char* name, QWidget* parent) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setToolTip(tip);
    return button;
}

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

    PencilButton =
        toolButton(QStringLiteral("Карандаш"), QStringLiteral("Блочные точки: левая кнопка зажигает, правая гасит"),
                   "PencilButton", this);
    TextButton =
        toolButton(QStringLiteral("Текст"), QStringLiteral("Щелкните по клетке и печатайте; Enter — следующая строка"),
                   "TextButton", this);
    SelectButton =
        toolButton(QStringLiteral("Выделение"),
                   QStringLiteral("Прямоугольник клеток; перетащите выделенное, чтобы сдвинуть, с Ctrl — скопировать"),
                   "SelectButton", this);
    CropButton = toolButton(QStringLiteral("Кадр"),
                            QStringLiteral("Часть картинки для перекодировки: обведите ее; щелчок — вся картинка"),
                            "CropButton", this);
    ToolButtons = new QButtonGroup(this);
    ToolButtons->setExclusive(true);
    ToolButtons->addButton(PencilButton, static_cast<int>(EditTool::Pencil));
    ToolButtons->addButton(TextButton, static_cast<int>(EditTool::Text));
    ToolButtons->addButton(SelectButton, static_cast<int>(EditTool::Select));
    ToolButtons->addButton(CropButton, static_cast<int>(EditTool::Crop));
    PencilButton->setChecked(true);
    column->addLayout(rowOf({PencilButton, TextButton, SelectButton, CropButton}));

    FillButton =
        pushButton(QStringLiteral("Заполнить"), QStringLiteral("Выделенное — выбранным символом"), "FillButton", this);
    ClearButton =
        pushButton(QStringLiteral("Очистить"), QStringLiteral("Выделенное — темным (Delete)"), "ClearButton", this);
    InvertButton = pushButton(QStringLiteral("Инвертировать"), QStringLiteral("Блочные точки выделенного наоборот"),
                              "InvertButton", this);
    column->addLayout(rowOf({FillButton, ClearButton, InvertButton}));

    Picker = new CharacterPicker(this);
    column->addWidget(Picker, 0, Qt::AlignHCenter);

    UndoButton = pushButton(QStringLiteral("Отменить"), QStringLiteral("Ctrl+Z"), "UndoButton", this);
    RedoButton = pushButton(QStringLiteral("Повторить"), QStringLiteral("Ctrl+Shift+Z"), "RedoButton", this);
    ClearEditsButton =
        pushButton(QStringLiteral("Убрать правки"),
                   QStringLiteral("Экран снова такой, каким его сделала перекодировка"), "ClearEditsButton", this);
    column->addLayout(rowOf({UndoButton, RedoButton, ClearEditsButton}));

    auto* files = new QGridLayout;
    OpenTapeButton = pushButton(QStringLiteral("Открыть ленту…"), QStringLiteral("Файл ленты как экран для правки"),
                                "OpenTapeButton", this);
    OpenProjectButton = pushButton(QStringLiteral("Открыть проект…"), QString(), "OpenProjectButton", this);
    SaveProjectButton =
        pushButton(QStringLiteral("Сохранить проект…"), QStringLiteral("Картинка, настройки и правки в одном файле"),
                   "SaveProjectButton", this);
    files->addWidget(OpenTapeButton, 0, 0, 1, 2);
    files->addWidget(OpenProjectButton, 1, 0);
    files->addWidget(SaveProjectButton, 1, 1);
    column->addLayout(files);
    column->addStretch();
}

}  // namespace mikropic
