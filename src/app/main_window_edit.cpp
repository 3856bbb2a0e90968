// The window's files of an edit: a tape image opened as the screen to edit, and the project that keeps the
// picture, the settings and the edits.
#include "app/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <exception>
#include <string>
#include <vector>

#include "app/edit_panel.h"
#include "app/picture_view.h"
#include "app/preparation_panel.h"
#include "app/screen_editing.h"
#include "core/error.h"
#include "editing/project_file.h"
#include "files/file_reading.h"
#include "files/tape_file.h"
#include "settings/convert_words.h"

namespace mikropic {

namespace {

const QString kProjectFilter = QStringLiteral("Проекты mikropic (*.%1)").arg(QLatin1String(kProjectExtension));

QString tapeFilter() {
    QStringList patterns;
    for (const MachineId each : Machines()) {
        for (const std::string_view extension : Machine(each).readExtensions) {
            patterns.append(QStringLiteral("*.") + QString::fromUtf8(extension.data(), qsizetype(extension.size())));
        }
    }
    patterns.removeDuplicates();
    return QStringLiteral("Файлы ленты (%1);;Все файлы (*)").arg(patterns.join(QLatin1Char(' ')));
}

// A failure about a file, told with the file's path first unless the text names it already.
Error aboutFile(const QString& path, const std::exception_ptr& failure) {
    const std::string text = FailureText(failure);
    const std::string fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
    return Error(text.find(fullPath) != std::string::npos ? text : fullPath + ": " + text);
}

std::string slashed(const QString& path) {
    return QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
}

}  // namespace

void MainWindow::connectEditing() {
    // Beside "Подготовка", before "О программе", which stays the bar's last; tabbed to in the same order.
    QStatusBar* bar = statusBar();
    bar->removeWidget(m_controls.aboutButton);
    bar->addPermanentWidget(&m_editing->editButton());
    bar->addPermanentWidget(m_controls.aboutButton);
    m_controls.aboutButton->show();
    QWidget::setTabOrder(m_controls.prepareButton, &m_editing->editButton());
    QWidget::setTabOrder(&m_editing->editButton(), m_controls.aboutButton);
    connect(m_editing, &ScreenEditing::screenChanged, this, [this] { showEditedScreen(); });
    connect(m_editing, &ScreenEditing::panelShown, this, [this] { fitWindowToView(); });
    // The part of the picture is chosen on the picture itself; the screen shows again what it makes.
    connect(m_editing, &ScreenEditing::cropChosen, this, [this](bool chosen) {
        if (chosen) {
            m_screenShownBeforeCrop = m_controls.screenToggle->isChecked();
        }
        m_controls.screenToggle->setChecked(!chosen && m_screenShownBeforeCrop);
    });
    connect(m_editing, &ScreenEditing::cropDragged, this, &MainWindow::cropDragged);
    const EditPanel& panel = m_editing->panel();
    connect(panel.openTapeButton, &QPushButton::clicked, this, &MainWindow::openTapeClicked);
    connect(panel.saveProjectButton, &QPushButton::clicked, this, &MainWindow::saveProjectClicked);
    connect(panel.openProjectButton, &QPushButton::clicked, this, &MainWindow::openProjectClicked);
}

void MainWindow::openTapeClicked() {
    runHandler([this] {
        const QString path = m_fileDialog(QStringLiteral("Открыть файл ленты"), tapeFilter(), false);
        if (!path.isEmpty()) {
            openTapeImage(path);
        }
    });
}

void MainWindow::saveProjectClicked() {
    runHandler([this] {
        if (!m_picture) {
            throw Error("Нет картинки для проекта: сначала откройте картинку");
        }
        QString path = m_fileDialog(QStringLiteral("Сохранить проект"), kProjectFilter, true);
        if (path.isEmpty()) {
            return;
        }
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".") + QLatin1String(kProjectExtension);
        }
        saveProject(path);
    });
}

void MainWindow::openProjectClicked() {
    runHandler([this] {
        const QString path = m_fileDialog(QStringLiteral("Открыть проект"), kProjectFilter, false);
        if (!path.isEmpty()) {
            openProject(path);
        }
    });
}

void MainWindow::openTapeImage(const QString& path) {
    const std::string nativePath = QFile::encodeName(path).toStdString();
    // The file's extension says whose tape it is; a name of no machine's is read as the chosen machine's.
    const MachineId machineOfFile = MachineOfTapePath(path.toStdString()).value_or(machine());
    try {
        const Bytes image = ReadTapeImageFile(nativePath);
        ScreenEditor& editor = m_editing->editor();
        editor.reset();
        editor.setTapeImage(image, machineOfFile, std::nullopt, QImage());
    } catch (...) {
        throw aboutFile(path, std::current_exception());
    }
    m_picture.reset();
    m_picturePath.clear();
    m_screen = QImage();
    m_controls.sizeLabel->setText(QStringLiteral(".."));
    m_controls.machineBox->setCurrentIndex(m_controls.machineBox->findData(static_cast<int>(machineOfFile)));
    // Ok writes the screen back into the file it came from, in its own layout.
    m_outputPath = path;
    m_editing->editButton().setChecked(true);
    showPicture();
    showCommandLine();
}

void MainWindow::saveProject(const QString& path) {
    const ConvertSettings settings = convertSettings();
    const Project project{
        .picturePath = ProjectPicturePath(QDir::fromNativeSeparators(QFileInfo(path).absolutePath()).toStdString(),
                                          slashed(m_picturePath)),
        .optionWords = ConvertOptionWords(settings),
        .cells = m_editing->editor().screen().edits()};
    WriteTapeImage(QFile::encodeName(path).toStdString(), ProjectText(project));
    statusBar()->showMessage(QStringLiteral("Проект сохранен (%1)").arg(path));
}

void MainWindow::openProject(const QString& path) {
    Project project;
    ConvertSettings settings;
    try {
        project = ReadProjectText(ReadProjectFile(QFile::encodeName(path).toStdString()));
        settings = ParseConvertSettings(project.optionWords);
    } catch (...) {
        throw aboutFile(path, std::current_exception());
    }
    const std::string folder = QDir::fromNativeSeparators(QFileInfo(path).absolutePath()).toStdString();
    const QString picture =
        QDir::toNativeSeparators(QString::fromStdString(ResolvedPicturePath(folder, project.picturePath)));
    // The background first: the picture is read on it.
    m_controls.preparationPanel->setBackground(settings.background);
    if (!QFileInfo(picture).isFile()) {
        throw Error(CannotOpenFileText(picture.toStdString()));
    }
    openPicture(picture);
    showSettings(settings);
    m_editing->applyWhenDrawn(project.cells);
    m_controls.screenToggle->setChecked(true);
    m_editing->editButton().setChecked(true);
}

void MainWindow::cropDragged(QRect picturePixels, bool finished) {
    // A click, not a drag, takes the whole picture again.
    const bool click = finished && picturePixels.width() <= 1 && picturePixels.height() <= 1;
    if (click) {
        m_crop.reset();
    } else {
        m_crop =
            PictureRectangle{picturePixels.left(), picturePixels.top(), picturePixels.width(), picturePixels.height()};
    }
    showPicture();
    if (finished) {
        preparationChanged();
    }
}

void MainWindow::showSettings(const ConvertSettings& settings) {
    m_crop = settings.preparation.crop;
    m_caption = settings.caption;
    m_texts = settings.texts;
    showSaveOptions(settings.options);
    PreparationChoice choice = ChoiceFor(settings.preparation);
    choice.allGlyphs = settings.allGlyphs && m_font != nullptr;
    m_controls.preparationPanel->setChoice(choice);
}

}  // namespace mikropic
