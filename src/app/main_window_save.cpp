// The window's save: the tape image for the opened picture and the save options, written to the output path,
// and the screen that the written file shows.
#include "app/main_window.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <string>

#include "app/preparation_panel.h"
#include "core/error.h"
#include "picture/picture_loader.h"
#include "preparation/picture_preparation.h"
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

// The wait cursor for as long as it lives.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The window as the host of a prepared picture's save: the prepared picture is the job's alone, so a fit
// changes only the size shown, never the opened picture.
class PreparedSaveHost final : public ConversionHost {
  public:
    PreparedSaveHost(MainWindow& window, QLabel& sizeLabel) : m_window(window), m_sizeLabel(sizeLabel) {}

    void hideOptionsPanel() override { m_window.hideOptionsPanel(); }
    void showPictureSize(int width, int height) override { m_sizeLabel.setText(PictureSizeText(width, height)); }
    void setAddressText(const std::string& text) override { m_window.setAddressText(text); }
    void showMessage(const std::string& text) override { m_window.showMessage(text); }

  private:
    MainWindow& m_window;
    QLabel& m_sizeLabel;
};

}  // namespace

void MainWindow::saveTapeImage() {
    if (!m_picture) {
        // Refused as the job's own failures are: after its first step, with the panel hidden.
        hideOptionsPanel();
        throw Error(kNoPictureText);
    }
    const PreparationOptions preparation = preparationOptions();
    if (m_controls.preparationPanel->choice().allGlyphs) {
        saveWithGlyphs(preparation);
    } else if (RequestsPreparation(preparation)) {
        saveWithPreparation(preparation);
    } else {
        RunConversionJob(*m_picture, m_workingSize, saveOptions(), m_outputPath.toStdString(), m_displayPrograms,
                         *this);
    }
    showSavedScreen();
}

// The window shows and draws from the whole picture, while the command line reads a JPEG that the resize makes
// smaller reduced, as libjpeg decodes it: the save reads it the same way, so that both save the same bytes. A
// file that can no longer be read is saved from the picture as it was opened.
QImage MainWindow::pictureToPrepare(const PreparationOptions& preparation) const {
    const ReadingReductionChooser reduction = ReadingReductionFor(preparation);
    if (!m_pictureIsJpeg || reduction(m_picture->width(), m_picture->height()) <= 1) {
        return m_picture->image();
    }
    try {
        return LoadAnyPicture(m_picturePath, reduction, m_controls.preparationPanel->background());
    } catch (const Error&) {
        return m_picture->image();
    }
}

void MainWindow::saveWithPreparation(const PreparationOptions& preparation) {
    const WaitCursor busy;
    MemoryPicture prepared = PreparePicture(MemoryPictureFrom(pictureToPrepare(preparation)), preparation);
    WorkingSize size = WorkingSizeFor(prepared.width(), prepared.height());
    PreparedSaveHost host(*this, *m_controls.sizeLabel);
    RunConversionJob(prepared, size, saveOptions(), m_outputPath.toStdString(), m_displayPrograms, host);
}

void MainWindow::saveWithGlyphs(const PreparationOptions& preparation) {
    const WaitCursor busy;
    const SaveOptions options = saveOptions();
    const CellCodes cells =
        FontGlyphCells(MemoryPictureFrom(pictureToPrepare(preparation)), preparation, options, *m_font);
    PreparedSaveHost host(*this, *m_controls.sizeLabel);
    RunConversionJob(cells, options, m_outputPath.toStdString(), m_displayPrograms, host);
}

void MainWindow::showSavedScreen() {
    if (!m_controls.screenToggle->isChecked()) {
        return;
    }
    // What the saved file shows, drawn from the file itself; a screen still being drawn is of older settings.
    ++m_screenRequest;
    const FontGlyphs* glyphs = m_controls.preparationPanel->choice().allGlyphs ? &m_font->glyphs() : nullptr;
    m_screen = ImageFrom(RenderScreenPreview(readSavedFile(m_outputPath), kScreenScale, glyphs));
    showPicture();
    emit screenDrawn();
}

}  // namespace mikropic
