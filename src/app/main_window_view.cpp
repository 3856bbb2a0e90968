// The Mikrosha view and the hint below it: the screen drawn off the interface thread for the settings, and what
// the conversion warns of.
#include "app/main_window.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>

#include "app/error_display.h"
#include "app/preparation_panel.h"
#include "app/screen_editing.h"
#include "app/screen_view_worker.h"
#include "conversion/converter.h"
#include "core/error.h"
#include "preparation/auto_preparation.h"

namespace mikropic {

namespace {

const QString kShadesHintText = QStringLiteral("Темным будет только черный: <a href=\"#\">Подготовка</a>");
// For a picture on transparency that stands out better on the other background, as «Авто» lays it.
const QString kOnBlackHintText =
    QStringLiteral("Прозрачный фон лучше сделать черным: <a href=\"#\">Подготовка</a>, «Авто»");
const QString kOnWhiteHintText =
    QStringLiteral("Прозрачный фон лучше сделать белым: <a href=\"#\">Подготовка</a>, «Авто»");

}  // namespace

void MainWindow::updateHint() {
    const bool onlyBlackStaysDark = warnsNotBlackAndWhite();
    // A light logo on transparency laid on white may be all white, shades or none: «Авто» lays it on black.
    const std::optional<Colour> background = m_picture ? AutoBackground(m_transparency) : std::nullopt;
    if (background && *background != m_controls.preparationPanel->background()) {
        m_controls.hintLabel->setText(*background == kBlack ? kOnBlackHintText : kOnWhiteHintText);
        return;
    }
    m_controls.hintLabel->setText(onlyBlackStaysDark ? kShadesHintText : QString());
    fitWindowToView();
}

bool MainWindow::warnsNotBlackAndWhite() {
    const PreparationChoice choice = m_controls.preparationPanel->choice();
    // The font's glyphs are matched to the shades themselves; a threshold or a dither makes any picture black and
    // white.
    if (!m_picture || choice.method != MethodChoice::OnlyBlack || choice.allGlyphs) {
        return false;
    }
    ConvertSettings settings = convertSettings();
    settings.options.addressText.assign(1, '0');
    try {
        const ConversionResult result =
            Convert(QImagePicture(pictureToConvert(settings)), {.settings = settings, .cache = &m_hintResize});
        return std::ranges::any_of(result.warnings, [](const ConversionWarning& warning) {
            return warning.kind == ConversionWarningKind::NotBlackAndWhite;
        });
    } catch (const Error&) {
        // The screen and Ok tell why the picture cannot be converted.
        return false;
    }
}

void MainWindow::requestScreen() {
    if (!m_picture || !m_controls.screenToggle->isChecked()) {
        return;
    }
    const ConvertSettings settings = convertSettings();
    m_screenWorker->request({.number = ++m_screenRequest,
                             .picture = pictureToConvert(settings),
                             .settings = settings,
                             .scale = kScreenScale,
                             .font = settings.allGlyphs ? m_font : nullptr});
}

void MainWindow::showDrawnScreen(quint64 number, const QImage& screen, const QString& failure,
                                 const QByteArray& tapeImage, QSize grid) {
    if (number != m_screenRequest) {
        return;  // a later change has asked for another screen already
    }
    m_screen = screen;
    if (!failure.isEmpty()) {
        m_controls.hintLabel->setText(ErrorDisplayText(failure.toStdString()));
    } else {
        // The edits lie over the new conversion's cells.
        runHandler([&] {
            m_editing->editor().setTapeImage(Bytes(tapeImage.constData(), static_cast<std::size_t>(tapeImage.size())),
                                             machine(), CellGrid{grid.width(), grid.height()}, screen);
            m_editing->screenSet();
        });
    }
    showPicture();
    emit screenDrawn();
}

}  // namespace mikropic
