// The window's save: the tape image for the opened picture and the save options, written to the output path,
// and the screen that the written file shows.
#include "app/main_window.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <string>

#include "app/preparation_panel.h"
#include "converter/converter.h"
#include "core/error.h"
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

// The wait cursor for as long as it lives.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The window as the host of a prepared picture's save: the prepared picture is the conversion's alone, so a fit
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
    const ConvertSettings settings = convertSettings();
    QImagePicture reading(pictureToConvert(settings));
    const ConversionPlan plan = PlanConversion(reading, settings);
    const MikroshaFont* font = settings.allGlyphs ? m_font.get() : nullptr;
    Conversion conversion;
    {
        const WaitCursor busy;
        if (plan.prepares) {
            PreparedSaveHost host(*this, *m_controls.sizeLabel);
            conversion = Convert(reading, settings, plan, font, {}, host);
        } else {
            // Read as opened, since only a resize reads it reduced; it is the conversion's own: the standard
            // screen's fit changes it in place, and the window shows the picture saved.
            conversion = Convert(*m_picture, settings, plan, font, {}, *this);
        }
    }
    SaveTapeImage(conversion.tapeImage, m_outputPath.toStdString(), *this);
    showSavedScreen(conversion.grid);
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

}  // namespace mikropic
