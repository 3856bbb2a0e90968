// The window's handlers: start-up, opening a picture, the panels' buttons, Ok and the enabling rules. The
// window's construction is in Unit1_controls.cpp.
#include "app/Unit1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/error_display.h"
#include "app/help_text.h"
#include "app/preparation_panel.h"
#include "app/screen_preview_worker.h"
#include "conversion/output_path.h"
#include "core/error.h"
#include "core/hex_text.h"
#include "core/picture_formats.h"
#include "picture/font_file.h"
#include "picture/picture_loader.h"
#include "preparation/auto_preparation.h"
#include "preparation/picture_preparation.h"
#include "tape/screen_preview.h"
#include "tape/tape_layout.h"
#include "version.h"

namespace mikropic {

namespace {

// Ok before any picture would save the blank picture area; a file of nothing is of no use to anyone.
constexpr const char* kNoPictureText = "Нет картинки для сохранения: сначала откройте bmp-файл";

// The screen is drawn one pixel a dot, as `mikropic-cli preview --scale 1` draws it.
constexpr int kScreenScale = 1;

// The remembered settings.
const QString kLastFolderKey = QStringLiteral("open/lastFolder");
const QString kSizeKey = QStringLiteral("preparation/size");
const QString kMethodKey = QStringLiteral("preparation/method");
const QString kThresholdKey = QStringLiteral("preparation/threshold");
const QString kInvertKey = QStringLiteral("preparation/invert");
const QString kEvenLightKey = QStringLiteral("preparation/evenLight");
const QString kLevelsKey = QStringLiteral("preparation/autoLevels");
const QString kBrightnessKey = QStringLiteral("preparation/brightness");
const QString kContrastKey = QStringLiteral("preparation/contrast");
const QString kGammaKey = QStringLiteral("preparation/gamma");
const QString kSharpenKey = QStringLiteral("preparation/sharpen");
const QString kBackgroundKey = QStringLiteral("preparation/background");
const QString kAllGlyphsKey = QStringLiteral("preparation/allGlyphs");
const QString kFontFileKey = QStringLiteral("preparation/fontFile");

const QString kShadesHintText = QStringLiteral("Темным будет только черный: <a href=\"#\">Подготовка</a>");

// Whether the picture has a colour other than pure black and pure white.
bool hasShades(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = line[x] & kWhite;
            if (colour != kBlack && colour != kWhite) {
                return true;
            }
        }
    }
    return false;
}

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

QString pictureSizeText(int width, int height) {
    return QStringLiteral("%1 : %2").arg(width).arg(height);
}

}  // namespace

void TForm1::runHandler(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        ShowError(this, FailureText(std::current_exception()));
    }
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    runHandler([this] {
        setDefaultOutputPath();
        // A missing help file is reported, yet start-up goes on: every later save needs the display programs.
        runHandler([this] { Memo1->setPlainText(ReadHelpFile(FindHelpFile(InstalledHelpFolders()))); });
        m_displayPrograms = BuildDisplayPrograms();
    });
}

void TForm1::setDefaultOutputPath() {
    // Read whole, however long: a cut-off folder name would send the file somewhere else without a word.
    m_startupDirectory = QDir::toNativeSeparators(QDir::currentPath());
    OutputPath =
        QString::fromStdString(DefaultTapeImagePath(m_startupDirectory.toStdString(), QDir::separator().toLatin1()));
}

QString TForm1::chooseWithOpenDialog1() {
    QSettings settings;
    const QString lastFolder = settings.value(kLastFolderKey).toString();
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()) {
        OpenDialog1->setDirectory(lastFolder);
    }
    if (OpenDialog1->exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (chosen.isEmpty()) {
        return {};
    }
    settings.setValue(kLastFolderKey, QFileInfo(chosen.first()).absolutePath());
    return QDir::toNativeSeparators(chosen.first());
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    runHandler([this] { openPicture(m_openDialog()); });
}

void TForm1::openPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    readPicture(path);
    OutputPath = QString::fromStdString(TapeImagePathReplacingLastThree(path.toStdString()));
}

namespace {

bool isReadAsJpeg(const QString& path) {
    QFile file(path);
    const QByteArray firstBytes = file.open(QIODevice::ReadOnly) ? file.read(kPictureSignatureLength) : QByteArray();
    return PictureFormatOfFile(firstBytes.toStdString(), QFileInfo(path).suffix().toStdString()) == PictureFormat::Jpeg;
}

}  // namespace

void TForm1::readPicture(const QString& path) {
    QImagePicture picture(LoadNamedPicture(path, Preparation->background()));
    m_workingSize = WorkingSizeFor(picture.width(), picture.height());
    m_picture = std::move(picture);
    m_picturePath = path;
    m_pictureIsJpeg = isReadAsJpeg(path);
    pictureChanged();
    Label4->setText(pictureSizeText(m_workingSize.width, m_workingSize.height));
}

void TForm1::backgroundChanged() {
    QSettings().setValue(kBackgroundKey, Preparation->background());
    // The background shows through the picture's transparent pixels, which only reading the file again finds.
    if (m_picture) {
        readPicture(m_picturePath);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString path = QDir::toNativeSeparators(event->mimeData()->urls().first().toLocalFile());
    event->acceptProposedAction();
    runHandler([this, path] { openPicture(path); });
}

void TForm1::pictureChanged() {
    const QImage& image = m_picture->image();
    m_workingCopy = std::make_shared<const MemoryPicture>(WorkingCopyOf(image));
    // As much as the standard screen keeps of it in block pixels or, for the font's glyphs, in dots.
    const PictureSize dots = StandardDotArea(kNormalScreenMode);
    const QSize kept = image.size().boundedTo(
        QSize(std::max(kStandardPictureWidth, dots.width), std::max(kStandardPictureHeight, dots.height)));
    m_standardScreenPart = std::make_shared<const MemoryPicture>(MemoryPictureFrom(image.copy(QRect({0, 0}, kept))));
    m_pictureHasShades = hasShades(image);
    m_screen = QImage();
    updateHint();
    requestScreen();
    showPicture();
}

void TForm1::showWholeScreen() {
    // The Mikrosha's screen is larger than the design's client area: the window grows to show it whole, as far
    // as the desktop allows; the user may still make it smaller and scroll.
    const QSize missing = ClientArea->minimumSize() - ScrollBox->viewport()->size();
    if (missing.width() <= 0 && missing.height() <= 0) {
        return;
    }
    resizeWithinDesktop(size() + missing.expandedTo(QSize(0, 0)));
}

void TForm1::resizeWithinDesktop(QSize wanted) {
    if (const QScreen* desktop = screen()) {
        wanted = wanted.boundedTo(desktop->availableSize() - (frameGeometry().size() - size()));
    }
    resize(wanted);
}

void TForm1::showPicture() {
    const QImage& image = ScreenToggle->isChecked() && !m_screen.isNull() ? m_screen : m_picture->image();
    Image1->setPixmap(QPixmap::fromImage(image));
    Image1->resize(image.size());
    updateScrollExtent();
}

PreparationOptions TForm1::preparationOptions() const {
    return PreparationFor(Preparation->choice(), saveOptions());
}

void TForm1::preparationChanged() {
    const PreparationChoice choice = Preparation->choice();
    QSettings settings;
    settings.setValue(kSizeKey, static_cast<int>(choice.size));
    settings.setValue(kMethodKey, static_cast<int>(choice.method));
    settings.setValue(kThresholdKey, choice.threshold);
    settings.setValue(kInvertKey, choice.invert);
    settings.setValue(kEvenLightKey, choice.evenLight);
    settings.setValue(kLevelsKey, choice.autoLevels);
    settings.setValue(kBrightnessKey, choice.brightness);
    settings.setValue(kContrastKey, choice.contrast);
    settings.setValue(kGammaKey, choice.gamma);
    settings.setValue(kSharpenKey, choice.sharpen);
    // Only a choice the font made available is one to remember; without it the box keeps its last tick.
    if (Preparation->GlyphsBox->isEnabled()) {
        settings.setValue(kAllGlyphsKey, choice.allGlyphs);
    }
    updateHint();
    requestScreen();
}

void TForm1::restorePreparation() {
    const QSettings settings;
    const PreparationChoice untouched;
    // A stored number out of its control's bounds, or none, gives the untouched choice.
    const auto stored = [&settings](const QString& key, int lowest, int highest, int otherwise) {
        bool number = false;
        const int value = settings.value(key).toInt(&number);
        return number && value >= lowest && value <= highest ? value : otherwise;
    };
    const auto storedIndex = [&stored](const QString& key, const QComboBox* box, int otherwise) {
        return stored(key, 0, box->count() - 1, otherwise);
    };
    const auto storedValue = [&stored](const QString& key, const QSlider* slider, int otherwise) {
        return stored(key, slider->minimum(), slider->maximum(), otherwise);
    };
    const PreparationPanel& panel = *Preparation;
    bool colour = false;
    const uint background = settings.value(kBackgroundKey).toUInt(&colour);
    Preparation->setBackground(colour && background <= kWhite ? background : kWhite);
    Preparation->setChoice(
        {.size = static_cast<SizeChoice>(storedIndex(kSizeKey, panel.SizeBox, static_cast<int>(untouched.size))),
         .method =
             static_cast<MethodChoice>(storedIndex(kMethodKey, panel.MethodBox, static_cast<int>(untouched.method))),
         .threshold = storedValue(kThresholdKey, panel.ThresholdSlider, untouched.threshold),
         .invert = settings.value(kInvertKey, untouched.invert).toBool(),
         .evenLight = settings.value(kEvenLightKey, untouched.evenLight).toBool(),
         .autoLevels = settings.value(kLevelsKey, untouched.autoLevels).toBool(),
         .brightness = storedValue(kBrightnessKey, panel.BrightnessSlider, untouched.brightness),
         .contrast = storedValue(kContrastKey, panel.ContrastSlider, untouched.contrast),
         .gamma = storedValue(kGammaKey, panel.GammaSlider, untouched.gamma),
         .sharpen = storedValue(kSharpenKey, panel.SharpenSlider, untouched.sharpen),
         .allGlyphs = settings.value(kAllGlyphsKey, untouched.allGlyphs).toBool()});
    const QString fontFile = settings.value(kFontFileKey).toString();
    if (!fontFile.isEmpty()) {
        useFont(fontFile);
    }
}

void TForm1::chooseFont() {
    const QString path = m_fontDialog();
    if (!path.isEmpty()) {
        useFont(path);
    }
}

void TForm1::useFont(const QString& path) {
    QSettings settings;
    try {
        m_font = std::make_shared<const MikroshaFont>(ReadFontFile(QFile::encodeName(path).toStdString()));
    } catch (...) {
        // The reason stays in the panel, where the font is chosen; the glyphs are unavailable until a valid one is.
        m_font.reset();
        settings.remove(kFontFileKey);
        // A reason that does not name the file, such as a file that is not a font, is told with its name first,
        // as the command line tells it. The panel is narrow and a path does not wrap: it names the file alone,
        // the tip gives the whole text.
        const QFileInfo file(path);
        const QString fullPath = QDir::toNativeSeparators(file.absoluteFilePath());
        QString reason = ErrorDisplayText(FailureText(std::current_exception()));
        if (!reason.contains(fullPath)) {
            reason = fullPath + QStringLiteral(": ") + reason;
        }
        Preparation->showFont(QString(reason).replace(fullPath, file.fileName()), reason, false);
        return;
    }
    settings.setValue(kFontFileKey, path);
    Preparation->showFont(QFileInfo(path).fileName(), path, true);
}

void TForm1::choosePreparationAutomatically() {
    if (!m_picture) {
        return;
    }
    const SaveOptions options = saveOptions();
    // Only the inversion and the glyphs are kept: everything else is the automatic choice's to make.
    const PreparationChoice current = Preparation->choice();
    const PreparationChoice asked{.invert = current.invert, .allGlyphs = current.allGlyphs};
    const AutoChoice chosen = AutoPreparation(MemoryPictureFrom(m_picture->image()), PreparationFor(asked, options));
    PreparationChoice shown = ChoiceFor(chosen.options);
    shown.allGlyphs = asked.allGlyphs;
    Preparation->setChoice(shown);
}

void TForm1::showAbout() {
    QMessageBox::about(this, AboutButton->text(),
                       QStringLiteral("mikropic %1\n\n"
                                      "Превращает картинку в экран псевдографики Микроши (символы из блоков 2 × 2) "
                                      "и записывает его в файл ленты .rkm, по желанию с программой показа.")
                           .arg(QString::fromLatin1(kVersion)));
}

void TForm1::updateHint() {
    const PreparationChoice choice = Preparation->choice();
    // The font's glyphs are matched to the shades themselves.
    const bool onlyBlackStaysDark =
        m_picture && m_pictureHasShades && choice.method == MethodChoice::OnlyBlack && !choice.allGlyphs;
    HintLabel->setText(onlyBlackStaysDark ? kShadesHintText : QString());
}

void TForm1::requestScreen() {
    if (!m_picture || !ScreenToggle->isChecked()) {
        return;
    }
    const SaveOptions options = saveOptions();
    const PreparationChoice choice = Preparation->choice();
    const PreparationOptions preparation = PreparationFor(choice, options);
    // An untouched picture is saved at its own size, so its screen comes from the picture itself: in full for a
    // free-size file as far as the copy reaches, and the part the standard screen keeps.
    const bool untouchedStandard = !RequestsPreparation(preparation) && options.StandardScreen;
    m_screenWorker->request({.number = ++m_screenRequest,
                             .picture = untouchedStandard ? m_standardScreenPart : m_workingCopy,
                             .preparation = preparation,
                             .options = options,
                             .programs = m_displayPrograms,
                             .scale = kScreenScale,
                             .font = choice.allGlyphs ? m_font : nullptr});
}

void TForm1::showDrawnScreen(quint64 number, const QImage& screen, const QString& failure) {
    if (number != m_screenRequest) {
        return;  // a later change has asked for another screen already
    }
    m_screen = screen;
    if (!failure.isEmpty()) {
        HintLabel->setText(ErrorDisplayText(failure.toStdString()));
    }
    showPicture();
    if (std::exchange(m_growForScreen, false)) {
        showWholeScreen();
    }
    emit screenDrawn();
}

void TForm1::updateScrollExtent() {
    // The client area reaches as far as its controls, so the window scrolls to a picture larger than itself.
    // The help panel covers the options panel, and the two panels and "?" bound the rest of the controls.
    const QRect controls = Image1->geometry().united(Panel1->geometry()).united(Button3->geometry());
    ClientArea->setMinimumSize(controls.right() + 1, controls.bottom() + 1);
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    runHandler([this] { Panel2->show(); });
}

void TForm1::Button3Click(QObject* /*Sender*/) {
    runHandler([this] { Panel1->show(); });
}

void TForm1::Button4Click(QObject* /*Sender*/) {
    runHandler([this] { Panel1->hide(); });
}

void TForm1::Button6Click(QObject* /*Sender*/) {
    runHandler([this] { Panel2->hide(); });
}

void TForm1::Button5Click(QObject* /*Sender*/) {
    runHandler([this] {
        if (!m_picture) {
            // Refused as the job's own failures are: after its first step, with the panel hidden.
            HideOptionsPanel();
            throw Error(kNoPictureText);
        }
        const PreparationOptions preparation = preparationOptions();
        if (Preparation->choice().allGlyphs) {
            saveWithGlyphs(preparation);
        } else if (RequestsPreparation(preparation)) {
            saveWithPreparation(preparation);
        } else {
            RunConversionJob(*m_picture, m_workingSize, saveOptions(), OutputPath.toStdString(), m_displayPrograms,
                             *this);
        }
        showSavedScreen();
    });
}

namespace {

// The window as the host of a prepared picture's save: the prepared picture is the job's alone, so a fit
// changes only the size shown, never the opened picture.
class PreparedSaveHost final : public ConversionHost {
  public:
    PreparedSaveHost(TForm1& window, QLabel& sizeLabel) : m_window(window), m_sizeLabel(sizeLabel) {}

    void HideOptionsPanel() override { m_window.HideOptionsPanel(); }
    void ShowPictureSize(int width, int height) override { m_sizeLabel.setText(pictureSizeText(width, height)); }
    void SetAddressText(const std::string& text) override { m_window.SetAddressText(text); }
    void ShowMessage(const std::string& text) override { m_window.ShowMessage(text); }

  private:
    TForm1& m_window;
    QLabel& m_sizeLabel;
};

}  // namespace

// The window shows and draws from the whole picture, while the command line reads a JPEG that the resize makes
// smaller reduced, as libjpeg decodes it: the save reads it the same way, so that both save the same bytes. A
// file that can no longer be read is saved from the picture as it was opened.
QImage TForm1::pictureToPrepare(const PreparationOptions& preparation) const {
    const ReadingReductionChooser reduction = ReadingReductionFor(preparation);
    if (!m_pictureIsJpeg || reduction(m_picture->width(), m_picture->height()) <= 1) {
        return m_picture->image();
    }
    try {
        return LoadAnyPicture(m_picturePath, reduction, Preparation->background());
    } catch (const Error&) {
        return m_picture->image();
    }
}

void TForm1::saveWithPreparation(const PreparationOptions& preparation) {
    const WaitCursor busy;
    MemoryPicture prepared = PreparePicture(MemoryPictureFrom(pictureToPrepare(preparation)), preparation);
    WorkingSize size = WorkingSizeFor(prepared.width(), prepared.height());
    PreparedSaveHost host(*this, *Label4);
    RunConversionJob(prepared, size, saveOptions(), OutputPath.toStdString(), m_displayPrograms, host);
}

void TForm1::saveWithGlyphs(const PreparationOptions& preparation) {
    const WaitCursor busy;
    const SaveOptions options = saveOptions();
    const CellCodes cells =
        FontGlyphCells(MemoryPictureFrom(pictureToPrepare(preparation)), preparation, options, *m_font);
    PreparedSaveHost host(*this, *Label4);
    RunConversionJob(cells, options, OutputPath.toStdString(), m_displayPrograms, host);
}

void TForm1::showSavedScreen() {
    if (!ScreenToggle->isChecked()) {
        return;
    }
    // What the saved file shows, drawn from the file itself; a screen still being drawn is of older settings.
    ++m_screenRequest;
    const FontGlyphs* glyphs = Preparation->choice().allGlyphs ? &m_font->glyphs() : nullptr;
    m_screen = ImageFrom(RenderScreenPreview(readSavedFile(OutputPath), kScreenScale, glyphs));
    showPicture();
    emit screenDrawn();
}

SaveOptions TForm1::saveOptions() const {
    SaveOptions options;
    options.AddressText = Edit1->text().toStdString();
    options.StandardScreen = CheckBox1->isChecked();
    options.Border = static_cast<BorderChoice>(RadioGroup1Items->checkedId());
    options.PictureProgram = CheckBox2->isChecked();
    options.Autostart = CheckBox3->isChecked();
    options.CompressLines = CheckBox4->isChecked();
    return options;
}

void TForm1::CheckBox1Click(QObject* /*Sender*/) {
    runHandler([this] {
        const bool standardScreen = CheckBox1->isChecked();
        // The hidden picture program box follows; when its state changes, CheckBox2Click runs here in full.
        CheckBox2->setChecked(standardScreen);
        applyEnablingRules();
        if (standardScreen) {
            Edit1->setText(QString::fromStdString(HexText(kStandardScreenAddress)));
        }
    });
}

void TForm1::CheckBox2Click(QObject* /*Sender*/) {
    runHandler([this] { applyEnablingRules(); });
}

void TForm1::CheckBox3Click(QObject* /*Sender*/) {
    runHandler([this] { applyEnablingRules(); });
}

void TForm1::applyEnablingRules() {
    const OptionsEnabled enabled = EnabledOptions(saveOptions());
    RadioGroup1->setEnabled(enabled.border);
    CheckBox2->setEnabled(enabled.pictureProgram);
    CheckBox3->setEnabled(enabled.autostart);
    CheckBox4->setEnabled(enabled.compressLines);
}

void TForm1::HideOptionsPanel() {
    Panel2->hide();
}

void TForm1::ShowPictureSize(int width, int height) {
    Label4->setText(pictureSizeText(width, height));
    // The fit has changed the picture itself; the window shows what will be saved.
    pictureChanged();
}

void TForm1::SetAddressText(const std::string& text) {
    Edit1->setText(QString::fromStdString(text));
}

void TForm1::ShowMessage(const std::string& text) {
    m_messageBox(QString::fromStdString(text));
}

}  // namespace mikropic
