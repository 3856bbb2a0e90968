// The window's opened picture: choosing it, dropping it, reading it over the panel's background, and the reading
// the conversion takes of it.
#include "app/main_window.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include "app/preparation_panel.h"
#include "app/screen_editing.h"
#include "app/variants_dialog.h"
#include "core/error.h"
#include "core/picture_formats.h"
#include "files/output_path.h"
#include "picture/picture_loader.h"
#include "settings/chosen_preparation.h"

namespace mikropic {

namespace {

// Where the open dialog starts before any picture was opened: the user's pictures, else the home folder.
QString picturesOrHomeFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

bool isReadAsJpeg(const QString& path) {
    QFile file(path);
    const QByteArray firstBytes = file.open(QIODevice::ReadOnly) ? file.read(kPictureSignatureLength) : QByteArray();
    return PictureFormatOfFile(firstBytes.toStdString(), QFileInfo(path).suffix().toStdString()) == PictureFormat::Jpeg;
}

}  // namespace

QString MainWindow::chooseWithOpenFileDialog() {
    QFileDialog* dialog = m_controls.openFileDialog;
    const QString lastFolder = m_settings.lastFolder();
    dialog->setDirectory(!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder : picturesOrHomeFolder());
    if (dialog->exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) {
        return {};
    }
    m_settings.setLastFolder(QFileInfo(chosen.first()).absolutePath());
    return QDir::toNativeSeparators(chosen.first());
}

void MainWindow::openClicked() {
    runHandler([this] { openPicture(m_openDialog()); });
}

void MainWindow::openPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    readPicture(path);
    m_outputPath = QString::fromStdString(TapeImagePathReplacingLastThree(path.toStdString(), machine()));
    showCommandLine();
}

void MainWindow::readPicture(const QString& path) {
    m_transparency = {};
    m_picture.emplace(LoadNamedPicture(path, Watched(m_controls.preparationPanel->background(), m_transparency)));
    if (path != m_picturePath) {
        // The edits, the crop and a project's text were of the picture before; the same picture read again (on
        // another background) keeps them.
        m_editing->editor().reset();
        m_crop.reset();
        m_caption.clear();
        m_texts.clear();
        m_autoChoice.reset();
        m_controls.preparationPanel->showToldChoice(QString());
    }
    m_picturePath = path;
    m_pictureIsJpeg = isReadAsJpeg(path);
    pictureChanged();
    const WorkingSize size = workingSize();
    m_controls.sizeLabel->setText(PictureSizeText(size.width, size.height));
}

WorkingSize MainWindow::workingSize() const {
    return m_picture ? WorkingSizeFor(m_picture->width(), m_picture->height()) : WorkingSize{};
}

void MainWindow::backgroundChanged() {
    m_settings.setBackground(m_controls.preparationPanel->background());
    // The background shows through the picture's transparent pixels, which only reading the file again finds.
    if (m_picture) {
        readPicture(m_picturePath);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = QDir::toNativeSeparators(event->mimeData()->urls().first().toLocalFile());
    event->acceptProposedAction();
    runHandler([this, path] { openPicture(path); });
}

void MainWindow::pictureChanged() {
    m_readingReduction = 1;
    m_reducedReading = QImage();
    m_hintResize.forget();
    m_screen = QImage();
    updateHint();
    requestScreen();
    showPicture();
    // The variants shown are of the picture before.
    if (m_variantsDialog && m_variantsDialog->isVisible()) {
        showVariants();
    }
}

// The command line reads a JPEG that the resize makes smaller reduced, as libjpeg decodes it; the window reads it
// the same way for its save and its screen, so that both show and save what the command line saves. A file that
// can no longer be read is converted from the picture as it was opened.
QImage MainWindow::pictureToConvert(const ConvertSettings& settings) {
    const int reduction = m_pictureIsJpeg ? ReadingReductionFor(settings)(m_picture->width(), m_picture->height()) : 1;
    if (reduction <= 1) {
        return m_picture->image();
    }
    if (reduction != m_readingReduction) {
        try {
            m_hintResize.forget();
            m_reducedReading = LoadAnyPicture(m_picturePath, ReadingReductionFor(settings), settings.background);
        } catch (const Error&) {
            m_reducedReading = m_picture->image();
        }
        m_readingReduction = reduction;
    }
    return m_reducedReading;
}

}  // namespace mikropic
