// The window's save: the tape image for the opened picture and the save options, written to the output path by
// the conversion job with the window as its host, and the screen that the written file shows.
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "app/main_window.h"
#include "app/preparation_panel.h"
#include "app/screen_editing.h"
#include "conversion/conversion_job.h"
#include "core/error.h"
#include "files/tape_file.h"
#include "picture/picture_loader.h"
#include "tape/screen_preview.h"

namespace mikropic {

namespace {

// Ok before any picture would save the blank picture area; a file of nothing is of no use to anyone.
constexpr const char* kNoPictureText = "Нет картинки для сохранения: сначала откройте bmp-файл";

// The tape image just written.
Bytes readSavedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(CannotOpenFileText(path.toStdString()));
    }
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// One cursor over the application's for as long as it lives.
class OverrideCursor {
  public:
    explicit OverrideCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

}  // namespace

void MainWindow::saveTapeImage() {
    if (!m_picture && m_editing->editor().hasScreen()) {
        // A tape image opened to edit: its screen goes back in the layout it came in.
        hideOptionsPanel();
        WriteTapeImage(m_outputPath.toStdString(), m_editing->editor().editedTapeImage());
        showMessage(SavedMessage(m_outputPath.toStdString()));
        return;
    }
    if (!m_picture) {
        // Refused as the job's own failures are: after its first step, with the panel hidden.
        hideOptionsPanel();
        throw Error(kNoPictureText);
    }
    ConvertSettings settings = convertSettings();
    // The user's edits lie over the save's cells as over the screen's.
    settings.cells = m_editing->editor().screen().edits();
    const QImagePicture reading(pictureToConvert(settings));
    const OverrideCursor busy(Qt::WaitCursor);
    const ConversionResult result =
        RunConversionJob(reading, {.settings = settings, .font = settings.allGlyphs ? m_font.get() : nullptr},
                         m_outputPath.toStdString(), *this);
    showSavedScreen(result.grid);
}

void MainWindow::showSavedScreen(CellGrid grid) {
    if (!m_controls.screenToggle->isChecked()) {
        return;
    }
    // What the saved file shows, drawn from the file itself; a screen still being drawn is of older settings.
    ++m_screenRequest;
    const FontGlyphs* glyphs = m_controls.preparationPanel->choice().allGlyphs ? &m_font->glyphs() : nullptr;
    m_screen =
        ImageFrom(RenderScreenPreview(readSavedFile(m_outputPath), kScreenScale, glyphs, grid, Machine(machine())));
    showPicture();
    emit screenDrawn();
}

void MainWindow::hideOptionsPanel() {
    showOptionsPanel(false);
}

void MainWindow::takeFittedPicture(const MemoryPicture& picture) {
    m_picture.emplace(ImageFrom(picture));
    // The window shows what will be saved.
    pictureChanged();
}

void MainWindow::showPictureSize(int width, int height) {
    m_controls.sizeLabel->setText(PictureSizeText(width, height));
}

void MainWindow::setAddressText(const std::string& text) {
    m_controls.addressEdit->setText(QString::fromStdString(text));
}

void MainWindow::showMessage(const std::string& text) {
    // The report is read with the usual cursor, whatever the save's.
    const OverrideCursor usual(Qt::ArrowCursor);
    m_messageBox(QString::fromStdString(text));
}

}  // namespace mikropic
