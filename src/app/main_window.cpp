// The window's handlers: start-up, opening a picture, the panels' buttons, the enabling rules and the
// Mikrosha view. Its controls are made in main_window_layout.cpp, and the save is in main_window_save.cpp.
#include "app/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/error_display.h"
#include "app/help_text.h"
#include "app/mikrosha_view_worker.h"
#include "app/picture_view.h"
#include "app/preparation_panel.h"
#include "app/screen_editing.h"
#include "app/variants_dialog.h"
#include "app/window_geometry.h"
#include "conversion/output_path.h"
#include "converter/variants.h"
#include "core/error.h"
#include "core/hex_text.h"
#include "core/picture_formats.h"
#include "picture/font_file.h"
#include "picture/picture_loader.h"
#include "preparation/auto_preparation.h"
#include "settings/convert_words.h"
#include "version.h"

namespace mikropic {

namespace {

const QString kShadesHintText = QStringLiteral("Темным будет только черный: <a href=\"#\">Подготовка</a>");
// For a picture on transparency that stands out better on the other background, as «Авто» lays it.
const QString kOnBlackHintText =
    QStringLiteral("Прозрачный фон лучше сделать черным: <a href=\"#\">Подготовка</a>, «Авто»");
const QString kOnWhiteHintText =
    QStringLiteral("Прозрачный фон лучше сделать белым: <a href=\"#\">Подготовка</a>, «Авто»");

// How long the status bar tells that the settings file is not used: long enough to be read, then the hint's line
// is back.
constexpr int kSettingsNoticeMilliseconds = 30000;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Where the open dialog starts before any picture was opened: the user's pictures, else the home folder.
QString picturesOrHomeFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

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

bool isReadAsJpeg(const QString& path) {
    QFile file(path);
    const QByteArray firstBytes = file.open(QIODevice::ReadOnly) ? file.read(kPictureSignatureLength) : QByteArray();
    return PictureFormatOfFile(firstBytes.toStdString(), QFileInfo(path).suffix().toStdString()) == PictureFormat::Jpeg;
}

}  // namespace

QString PictureSizeText(int width, int height) {
    return QStringLiteral("%1 : %2").arg(width).arg(height);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_controls(*this) {
    m_openDialog = [this] { return chooseWithOpenFileDialog(); };
    m_fontDialog = [this] {
        const QString caption = QStringLiteral("Файл шрифта %1").arg(fromUtf8(Machine(machine()).windowNameGenitive));
        return QDir::toNativeSeparators(QFileDialog::getOpenFileName(
            this, caption, QString(), QStringLiteral("Шрифты (*.fnt *.bin *.rom);;Все файлы (*)")));
    };
    m_messageBox = [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
        box.exec();
    };
    m_fileDialog = [this](const QString& caption, const QString& filter, bool save) {
        const QString folder = m_settings.lastFolder();
        const QString path = save ? QFileDialog::getSaveFileName(this, caption, folder, filter)
                                  : QFileDialog::getOpenFileName(this, caption, folder, filter);
        return QDir::toNativeSeparators(path);
    };
    m_screenWorker = new MikroshaViewWorker(this);
    m_editing = new ScreenEditing(*this, *m_controls.pictureView);
    setAcceptDrops(true);

    connectHandlers();
    connectEditing();
    startUp();
    connectMikroshaView();
    restorePreparation();
    showMachineTexts();
    showCommandLine();
    tellUnusedSettings();
}

void MainWindow::tellUnusedSettings() {
    const QString& text = m_settings.unreadableText();
    if (text.isEmpty()) {
        return;
    }
    statusBar()->showMessage(text, kSettingsNoticeMilliseconds);
    qWarning().noquote() << QStringLiteral("mikropic:") << text;
}

void MainWindow::connectHandlers() {
    const MainWindowLayout& controls = m_controls;
    connect(controls.openButton, &QPushButton::clicked, this, &MainWindow::openClicked);
    connect(controls.saveButton, &QPushButton::clicked, this, &MainWindow::saveClicked);
    connect(controls.helpButton, &QPushButton::clicked, this, &MainWindow::helpClicked);
    connect(controls.helpCloseButton, &QPushButton::clicked, this, &MainWindow::helpCloseClicked);
    connect(controls.okButton, &QPushButton::clicked, this, &MainWindow::okClicked);
    connect(controls.cancelButton, &QPushButton::clicked, this, &MainWindow::cancelClicked);
    // toggled, not clicked: the enabling rules must also follow a state the program sets, once per change.
    connect(controls.standardScreenBox, &QCheckBox::toggled, this, &MainWindow::standardScreenToggled);
    connect(controls.pictureProgramBox, &QCheckBox::toggled, this, &MainWindow::pictureProgramToggled);
    connect(controls.autostartBox, &QCheckBox::toggled, this, &MainWindow::autostartToggled);
    connect(controls.machineBox, &QComboBox::currentIndexChanged, this, &MainWindow::machineChanged);
}

void MainWindow::connectMikroshaView() {
    const MainWindowLayout& controls = m_controls;
    // Every setting that changes what the file holds changes the screen too.
    for (QCheckBox* box :
         {controls.standardScreenBox, controls.pictureProgramBox, controls.autostartBox, controls.compressLinesBox}) {
        connect(box, &QCheckBox::toggled, this, [this] { preparationChanged(); });
    }
    connect(controls.borderButtons, &QButtonGroup::idToggled, this, [this] { preparationChanged(); });
    connect(controls.machineBox, &QComboBox::currentIndexChanged, this, [this] { preparationChanged(); });
    connect(controls.addressEdit, &QLineEdit::textChanged, this, [this] { showCommandLine(); });
    PreparationPanel* panel = controls.preparationPanel;
    connect(panel, &PreparationPanel::changed, this, [this] { preparationChanged(); });
    connect(panel, &PreparationPanel::backgroundChanged, this, [this] { runHandler([this] { backgroundChanged(); }); });
    connect(panel->FontButton, &QPushButton::clicked, this, [this] { runHandler([this] { chooseFont(); }); });
    connect(panel->AutoButton, &QPushButton::clicked, this,
            [this] { runHandler([this] { choosePreparationAutomatically(); }); });
    connect(panel->VariantsButton, &QPushButton::clicked, this, [this] { runHandler([this] { showVariants(); }); });
    connect(controls.screenToggle, &QCheckBox::toggled, this, [this] {
        requestScreen();
        showPicture();
    });
    connect(controls.zoomBox, &QComboBox::currentIndexChanged, this, [this](int zoom) {
        m_controls.pictureView->setZoom(static_cast<ViewZoom>(zoom));
        fitWindowToView();
    });
    connect(controls.prepareButton, &QPushButton::toggled, this, &MainWindow::showPreparationDock);
    connect(controls.preparationDock, &QDockWidget::visibilityChanged, this,
            [this] { m_controls.prepareButton->setChecked(!m_controls.preparationDock->isHidden()); });
    connect(controls.aboutButton, &QToolButton::clicked, this, [this] { showAbout(); });
    connect(controls.hintLabel, &QLabel::linkActivated, this, [this] { m_controls.prepareButton->setChecked(true); });
    connect(m_screenWorker, &MikroshaViewWorker::drawn, this, &MainWindow::showDrawnScreen);
}

MainWindow::~MainWindow() {
    // The base class closes the window after this one is gone, and hiding the dock then would reach for the
    // prepare button through a window that no longer is one.
    disconnect(m_controls.preparationDock, nullptr, this, nullptr);
}

void MainWindow::setOpenDialog(OpenDialog dialog) {
    m_openDialog = std::move(dialog);
}

void MainWindow::setMessageBox(MessageBox box) {
    m_messageBox = std::move(box);
}

void MainWindow::setFontDialog(FontDialog dialog) {
    m_fontDialog = std::move(dialog);
}

void MainWindow::setFileDialog(FileDialog dialog) {
    m_fileDialog = std::move(dialog);
}

void MainWindow::runHandler(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        ShowError(this, FailureText(std::current_exception()));
    }
}

void MainWindow::startUp() {
    runHandler([this] {
        setDefaultOutputPath();
        // A missing help file is reported, yet start-up goes on: every later save needs the display programs.
        runHandler([this] { m_controls.helpText->setPlainText(ReadHelpFile(FindHelpFile(InstalledHelpFolders()))); });
        m_displayPrograms = DisplayProgramsFor(kTapeSignal);
    });
}

void MainWindow::setDefaultOutputPath() {
    // Read whole, however long: a cut-off folder name would send the file somewhere else without a word.
    m_startupDirectory = QDir::toNativeSeparators(QDir::currentPath());
    m_outputPath =
        QString::fromStdString(DefaultTapeImagePath(m_startupDirectory.toStdString(), QDir::separator().toLatin1()));
}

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

MachineId MainWindow::machine() const {
    return static_cast<MachineId>(m_controls.machineBox->currentData().toInt());
}

void MainWindow::readPicture(const QString& path) {
    m_transparency = {};
    m_picture.emplace(LoadNamedPicture(path, Watched(m_controls.preparationPanel->background(), m_transparency)));
    if (path != m_picturePath) {
        // The edits and the crop were of the picture before; the same picture read again (on another background)
        // keeps them.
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
    m_pictureHasShades = hasShades(m_picture->image());
    m_screen = QImage();
    updateHint();
    requestScreen();
    showPicture();
    // The variants shown are of the picture before.
    if (m_variantsDialog && m_variantsDialog->isVisible()) {
        showVariants();
    }
}

void MainWindow::fitWindowToView() {
    if (isMaximized() || isFullScreen()) {
        return;
    }
    // The bar below the client area and the panels beside it.
    QSize around(0, statusBar()->sizeHint().height());
    int panelHeight = 0;
    if (!m_controls.optionsPanel->isHidden()) {
        around.rwidth() += m_controls.optionsPanel->width();
    }
    if (const QDockWidget* dock = m_controls.preparationDock; !dock->isHidden()) {
        around.rwidth() += std::max(dock->sizeHint().width(), dock->minimumSizeHint().width()) +
                           style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
        // The panel's title and all its rows: the window grows to show them without scrolling where it can.
        panelHeight = dock->sizeHint().height() - dock->widget()->sizeHint().height() +
                      m_controls.preparationPanel->sizeHint().height() + statusBar()->sizeHint().height();
    }
    if (const QDockWidget& dock = m_editing->dock(); !dock.isHidden()) {
        around.rwidth() += dock.sizeHint().width() + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
        panelHeight = std::max(panelHeight, dock.sizeHint().height() + statusBar()->sizeHint().height());
    }
    const QSize viewRoom =
        RoomOnScreen(*this) - around - QSize(m_controls.pictureView->x(), m_controls.pictureView->y());
    QSize wanted = m_controls.wantedClientSize(m_controls.pictureView->wantedSize(viewRoom)) + around;
    wanted.setHeight(std::max(wanted.height(), panelHeight));
    // The bar's hint is read whole. Its layouts keep their sizes from before a new hint until asked anew.
    for (QLayout* barLayout : statusBar()->findChildren<QLayout*>()) {
        barLayout->invalidate();
    }
    wanted.setWidth(std::max(wanted.width(), statusBar()->sizeHint().width()));
    if (wanted != std::exchange(m_fittedWindowSize, wanted)) {
        ResizeOnScreen(*this, wanted);
    }
}

void MainWindow::showPreparationDock(bool shown) {
    m_controls.preparationDock->setVisible(shown);
    fitWindowToView();
}

void MainWindow::showOptionsPanel(bool shown) {
    m_controls.optionsPanel->setVisible(shown);
    fitWindowToView();
}

void MainWindow::showPicture() {
    const ScreenEditor& editor = m_editing->editor();
    // A tape image opened to edit has no picture: its screen is all there is to show.
    const bool screenShown =
        ((m_controls.screenToggle->isChecked() && !m_screen.isNull()) || !m_picture) && editor.hasScreen();
    m_editing->setViewShowsScreen(screenShown);
    if (!screenShown && !m_picture) {
        return;
    }
    m_editing->setViewShowsPicture(screenShown ? QSize() : m_picture->image().size());
    // The Mikrosha's screen fills a larger room by whole steps; the picture shows its own pixels at most 1:1.
    m_controls.pictureView->showImage(screenShown ? editor.image() : CropShown(m_picture->image(), m_crop),
                                      screenShown ? FitEnlargement::WholeSteps : FitEnlargement::None);
    m_controls.updateScrollExtent();
    fitWindowToView();
}

void MainWindow::showEditedScreen() {
    if (m_editing->viewShowsScreen()) {
        m_controls.pictureView->showImage(m_editing->editor().image(), FitEnlargement::WholeSteps);
        fitWindowToView();
    }
}

PreparationOptions MainWindow::preparationOptions() const {
    PreparationOptions options = PreparationFor(m_controls.preparationPanel->choice(), saveOptions());
    options.crop = m_crop;
    return options;
}

ConvertSettings MainWindow::convertSettings() const {
    const PreparationPanel& panel = *m_controls.preparationPanel;
    return {.options = saveOptions(),
            .preparation = preparationOptions(),
            .tapeSignal = kTapeSignal,
            .allGlyphs = panel.choice().allGlyphs,
            .background = panel.background(),
            .caption = m_caption,
            .texts = m_texts};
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
            m_reducedReading = LoadAnyPicture(m_picturePath, ReadingReductionFor(settings), settings.background);
        } catch (const Error&) {
            m_reducedReading = m_picture->image();
        }
        m_readingReduction = reduction;
    }
    return m_reducedReading;
}

void MainWindow::preparationChanged() {
    PreparationPanel& panel = *m_controls.preparationPanel;
    m_settings.setPreparationChoice(panel.choice(), panel.GlyphsBox->isEnabled());
    m_settings.setSaveOptions(saveOptions());
    // The words told are of "Авто"'s choice only while the panel shows it.
    if (m_autoChoice && panel.choice() != *m_autoChoice) {
        m_autoChoice.reset();
        panel.showToldChoice(QString());
    }
    showCommandLine();
    // The border goes with the picture's fit as with the standard screen.
    applyEnablingRules();
    updateHint();
    requestScreen();
}

void MainWindow::restorePreparation() {
    PreparationPanel& panel = *m_controls.preparationPanel;
    // All read before any is shown: each control shown remembers the controls as they then stand.
    const SaveOptions options = m_settings.saveOptions();
    const Colour background = m_settings.background();
    const PreparationChoice choice = m_settings.preparationChoice(panel);
    const QString fontFile = m_settings.fontFile();
    showSaveOptions(options);
    panel.setBackground(background);
    panel.setChoice(choice);
    if (!fontFile.isEmpty()) {
        useFont(fontFile);
    }
}

void MainWindow::showSaveOptions(const SaveOptions& options) {
    m_controls.machineBox->setCurrentIndex(m_controls.machineBox->findData(static_cast<int>(options.Machine)));
    m_controls.standardScreenBox->setChecked(options.StandardScreen);
    m_controls.autostartBox->setChecked(options.Autostart);
    m_controls.compressLinesBox->setChecked(options.CompressLines);
    m_controls.borderButtons->button(static_cast<int>(options.Border))->setChecked(true);
    // Ticking the standard screen writes its address; one given differs from it.
    if (!options.AddressText.empty()) {
        m_controls.addressEdit->setText(QString::fromStdString(options.AddressText));
    }
}

void MainWindow::chooseFont() {
    const QString path = m_fontDialog();
    if (!path.isEmpty()) {
        useFont(path);
    }
}

void MainWindow::useFont(const QString& path) {
    m_fontPath = path;
    // Read as the command line reads it for the machine the file is for.
    try {
        m_font = std::make_shared<const MikroshaFont>(ReadFontFile(QFile::encodeName(path).toStdString(), machine()));
    } catch (...) {
        // The reason stays in the panel, where the font is chosen; the glyphs are unavailable until a valid one is.
        m_font.reset();
        m_editing->setFont(nullptr);
        m_settings.forgetFontFile();
        // A reason that does not name the file, such as a file that is not a font, is told with its name first,
        // as the command line tells it. The panel is narrow and a path does not wrap: it names the file alone,
        // the tip gives the whole text.
        const QFileInfo file(path);
        const QString fullPath = QDir::toNativeSeparators(file.absoluteFilePath());
        QString reason = ErrorDisplayText(FailureText(std::current_exception()));
        if (!reason.contains(fullPath)) {
            reason = fullPath + QStringLiteral(": ") + reason;
        }
        m_controls.preparationPanel->showFont(QString(reason).replace(fullPath, file.fileName()), reason, false);
        showCommandLine();
        return;
    }
    m_editing->setFont(m_font);
    m_settings.setFontFile(path);
    m_controls.preparationPanel->showFont(QFileInfo(path).fileName(), path, true);
    showCommandLine();
}

void MainWindow::choosePreparationAutomatically() {
    if (!m_picture) {
        return;
    }
    PreparationPanel& panel = *m_controls.preparationPanel;
    const SaveOptions options = saveOptions();
    // Only the inversion and the glyphs are kept: everything else is the automatic choice's to make.
    const PreparationChoice current = panel.choice();
    const PreparationChoice asked{.invert = current.invert, .allGlyphs = current.allGlyphs};
    // The background first, as the command line's --auto chooses it: the picture is read again on it.
    const std::optional<Colour> background = AutoBackground(m_transparency);
    if (background && *background != panel.background()) {
        panel.setBackground(*background);
        backgroundChanged();
    }
    const AutoChoice chosen = AutoPreparation(MemoryPictureFrom(m_picture->image()), PreparationFor(asked, options),
                                              background, m_transparency.alpha.get());
    PreparationChoice shown = ChoiceFor(chosen.options);
    shown.allGlyphs = asked.allGlyphs;
    panel.setChoice(shown);
    m_autoChoice = panel.choice();
    panel.showToldChoice(QStringLiteral("«Авто»: ") + QString::fromStdString(chosen.description));
}

void MainWindow::showVariants() {
    if (!m_picture) {
        return;
    }
    if (!m_variantsDialog) {
        m_variantsDialog = new VariantsDialog(this);
        connect(m_variantsDialog, &VariantsDialog::chosen, this,
                [this](const ConvertSettings& settings) { runHandler([&] { takeVariant(settings); }); });
    }
    const ConvertSettings settings = convertSettings();
    // The variants share one resize, for which a JPEG is read reduced as each of them alone would be.
    m_variantsDialog->showVariants({.picture = pictureToConvert(VariantsFor(settings).front().settings),
                                    .settings = settings,
                                    .font = settings.allGlyphs ? m_font : nullptr,
                                    .transparency = m_transparency});
    m_variantsDialog->show();
    m_variantsDialog->raise();
}

void MainWindow::takeVariant(const ConvertSettings& settings) {
    PreparationChoice choice = ChoiceFor(settings.preparation);
    choice.allGlyphs = settings.allGlyphs;
    m_controls.preparationPanel->setChoice(choice);
}

void MainWindow::showAbout() {
    QStringList machines;
    QStringList files;
    for (const MachineId each : Machines()) {
        machines.append(fromUtf8(Machine(each).windowNameGenitive));
        files.append(QStringLiteral(".%1 для %2").arg(fromUtf8(Machine(each).extension), machines.last()));
    }
    QMessageBox::about(this, m_controls.aboutButton->text(),
                       QStringLiteral("mikropic %1\n\n"
                                      "Превращает картинку в экран псевдографики %2 (символы из блоков 2 × 2) "
                                      "и записывает его в файл ленты (%3), по желанию с программой показа.")
                           .arg(QString::fromLatin1(kVersion), machines.join(QStringLiteral(" или ")),
                                files.join(QStringLiteral(", "))));
}

void MainWindow::showMachineTexts() {
    const MachineDescription& chosen = Machine(machine());
    const QString genitive = fromUtf8(chosen.windowNameGenitive);
    setWindowTitle(QStringLiteral("Перекодировка bmp в формат псевдографики %1").arg(genitive));
    m_controls.saveButton->setText(QStringLiteral("Сохранить для %1").arg(genitive));
    m_controls.fitSaveButtonToCaption();
    m_controls.addressCaption->setText(
        QStringLiteral("Адрес для последующей загрузки файла на %1 (hex)").arg(fromUtf8(chosen.windowNameAccusative)));
    const std::int32_t lastAddress = chosen.screenAddress + chosen.screenColumns * chosen.screenRows - 1;
    m_controls.standardScreenBox->setText(
        QStringLiteral("Стандартный экран с %1 по %2")
            .arg(QString::fromStdString(HexText(chosen.screenAddress)), QString::fromStdString(HexText(lastAddress))));
    m_controls.screenToggle->setText(QStringLiteral("Как на %1").arg(fromUtf8(chosen.windowNamePrepositional)));
}

void MainWindow::showCommandLine() {
    const ConvertSettings settings = convertSettings();
    ConvertCommand command{
        .picturePath = m_picturePath.isEmpty() ? std::string("PICTURE") : m_picturePath.toStdString(),
        .settings = settings};
    // The command line writes its file beside the picture under its own rule for the name; where the window's
    // differs, the line names it.
    if (!m_picturePath.isEmpty() &&
        m_outputPath.toStdString() != TapeImagePathReplacingExtension(command.picturePath, settings.options.Machine)) {
        command.outputPath = m_outputPath.toStdString();
    }
    if (m_font) {
        command.fontPath = QDir::toNativeSeparators(QFileInfo(m_fontPath).absoluteFilePath()).toStdString();
    }
    m_controls.preparationPanel->showCommandLine(QString::fromStdString(ConvertCommandLine(command)));
}

void MainWindow::updateHint() {
    const PreparationChoice choice = m_controls.preparationPanel->choice();
    // The font's glyphs are matched to the shades themselves.
    const bool onlyBlackStaysDark =
        m_picture && m_pictureHasShades && choice.method == MethodChoice::OnlyBlack && !choice.allGlyphs;
    // A light logo on transparency laid on white may be all white, shades or none: «Авто» lays it on black.
    const std::optional<Colour> background = m_picture ? AutoBackground(m_transparency) : std::nullopt;
    if (background && *background != m_controls.preparationPanel->background()) {
        m_controls.hintLabel->setText(*background == kBlack ? kOnBlackHintText : kOnWhiteHintText);
        return;
    }
    m_controls.hintLabel->setText(onlyBlackStaysDark ? kShadesHintText : QString());
    fitWindowToView();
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

void MainWindow::saveClicked() {
    runHandler([this] { showOptionsPanel(true); });
}

void MainWindow::helpClicked() {
    runHandler([this] { m_controls.helpPanel->show(); });
}

void MainWindow::helpCloseClicked() {
    runHandler([this] { m_controls.helpPanel->hide(); });
}

void MainWindow::cancelClicked() {
    runHandler([this] { showOptionsPanel(false); });
}

void MainWindow::okClicked() {
    runHandler([this] { saveTapeImage(); });
}

SaveOptions MainWindow::saveOptions() const {
    SaveOptions options;
    options.AddressText = m_controls.addressEdit->text().toStdString();
    options.StandardScreen = m_controls.standardScreenBox->isChecked();
    options.Border = static_cast<BorderChoice>(m_controls.borderButtons->checkedId());
    options.Autostart = m_controls.autostartBox->isChecked();
    options.CompressLines = m_controls.compressLinesBox->isChecked();
    options.Machine = machine();
    return options;
}

void MainWindow::standardScreenToggled() {
    runHandler([this] {
        const bool standardScreen = m_controls.standardScreenBox->isChecked();
        // The hidden picture program box follows; when its state changes, pictureProgramToggled runs here in full.
        m_controls.pictureProgramBox->setChecked(standardScreen);
        applyEnablingRules();
        if (standardScreen) {
            m_controls.addressEdit->setText(QString::fromStdString(HexText(Machine(machine()).screenAddress)));
        }
    });
}

void MainWindow::pictureProgramToggled() {
    runHandler([this] { applyEnablingRules(); });
}

void MainWindow::autostartToggled() {
    runHandler([this] { applyEnablingRules(); });
}

void MainWindow::machineChanged() {
    runHandler([this] {
        m_settings.setMachine(machine());
        showMachineTexts();
        // Each machine has its own font size: the font chosen is checked again for this one.
        if (!m_fontPath.isEmpty()) {
            useFont(m_fontPath);
        }
        applyEnablingRules();
        // The file takes the machine's extension; before any picture is opened nothing is saved.
        if (!m_picturePath.isEmpty()) {
            m_outputPath =
                QString::fromStdString(TapeImagePathReplacingLastThree(m_picturePath.toStdString(), machine()));
        }
    });
}

void MainWindow::applyEnablingRules() {
    const OptionsEnabled enabled = EnabledOptions(convertSettings());
    m_controls.borderGroup->setEnabled(enabled.border);
    m_controls.pictureProgramBox->setEnabled(enabled.pictureProgram);
    m_controls.autostartBox->setEnabled(enabled.autostart);
    m_controls.compressLinesBox->setEnabled(enabled.compressLines);
}

void MainWindow::hideOptionsPanel() {
    showOptionsPanel(false);
}

void MainWindow::showPictureSize(int width, int height) {
    m_controls.sizeLabel->setText(PictureSizeText(width, height));
    // The fit has changed the picture itself; the window shows what will be saved.
    pictureChanged();
}

void MainWindow::setAddressText(const std::string& text) {
    m_controls.addressEdit->setText(QString::fromStdString(text));
}

void MainWindow::showMessage(const std::string& text) {
    m_messageBox(QString::fromStdString(text));
}

}  // namespace mikropic
