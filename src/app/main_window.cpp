// The window's handlers: start-up, the connections of its controls, the panels' buttons, the enabling rules and the
// texts that name the machine. Its controls are made in main_window_layout.cpp; the other main_window_*.cpp files
// hold one job each: the opened picture, the preparation, the view and its hint, the font, the window's size and
// the save with the window as the job's host.
#include "app/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/error_display.h"
#include "app/help_text.h"
#include "app/picture_view.h"
#include "app/preparation_panel.h"
#include "app/screen_editing.h"
#include "app/screen_view_worker.h"
#include "core/error.h"
#include "core/hex_text.h"
#include "files/output_path.h"
#include "picture/picture_loader.h"
#include "settings/convert_words.h"
#include "version.h"

namespace mikropic {

namespace {

// How long the status bar tells that the settings file is not used: long enough to be read, then the hint's line
// is back.
constexpr int kSettingsNoticeMilliseconds = 30000;

// A string_view need not end in a zero byte, so its length is passed along.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString PictureSizeText(int width, int height) {
    return QStringLiteral("%1 : %2").arg(width).arg(height);
}

// The controls are built before this body runs, so the lambdas and the connections can use them.
// The order of the calls matters: restorePreparation comes after both connect steps, so that a
// control it changes already reaches its handlers. The machine's texts and the command line are
// then shown by explicit calls, because the change signals are sent only when a value really
// changes.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_controls(*this) {
    m_openDialog = [this] { return chooseWithOpenFileDialog(); };
    m_fontDialog = [this] {
        // Built at each call, so the caption names the machine chosen at that moment. An empty
        // path from a cancelled dialog stays empty through toNativeSeparators, which is how
        // callers recognise the cancel.
        const QString caption = QStringLiteral("Файл шрифта %1").arg(fromUtf8(Machine(machine()).windowNameGenitive));
        return QDir::toNativeSeparators(QFileDialog::getOpenFileName(
            this, caption, QString(), QStringLiteral("Шрифты (*.fnt *.bin *.rom);;Все файлы (*)")));
    };
    m_messageBox = [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
        // exec returns only once the user has closed the box, as MessageBox promises its callers.
        box.exec();
    };
    m_fileDialog = [this](const QString& caption, const QString& filter, bool save) {
        // The remembered folder is only where the dialog starts; this function does not update it.
        const QString folder = m_settings.lastFolder();
        const QString path = save ? QFileDialog::getSaveFileName(this, caption, folder, filter)
                                  : QFileDialog::getOpenFileName(this, caption, folder, filter);
        return QDir::toNativeSeparators(path);
    };
    m_screenWorker = new ScreenViewWorker(this);
    m_editing = new ScreenEditing(*this, *m_controls.pictureView);
    setAcceptDrops(true);

    connectHandlers();
    connectEditing();
    startUp();
    connectScreenView();
    restorePreparation();
    showMachineTexts();
    showCommandLine();
    tellUnusedSettings();
}

// An empty text means there is nothing to tell. The text goes to the log as well, because the
// status bar drops it after the timeout.
void MainWindow::tellUnusedSettings() {
    const QString& text = m_settings.unreadableText();
    if (text.isEmpty()) {
        return;
    }
    statusBar()->showMessage(text, kSettingsNoticeMilliseconds);
    // Without noquote the text would be printed in quotes with its special characters escaped.
    qWarning().noquote() << QStringLiteral("mikropic:") << text;
}

void MainWindow::connectHandlers() {
    const MainWindowLayout& controls = m_controls;
    // The handlers are virtual, so these connections call a derived window's override where there
    // is one.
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

void MainWindow::connectScreenView() {
    const MainWindowLayout& controls = m_controls;
    // Every setting that changes what the file holds changes the screen too.
    for (QCheckBox* box :
         {controls.standardScreenBox, controls.pictureProgramBox, controls.autostartBox, controls.compressLinesBox}) {
        // These slots were connected after those of connectHandlers, and Qt runs slots in the
        // order of connection. A tick therefore updates the enabling rules first and the
        // preparation second.
        connect(box, &QCheckBox::toggled, this, [this] { preparationChanged(); });
    }
    // idToggled is sent for the button switched off as well as for the one switched on, so one
    // change of the border can run this twice.
    connect(controls.borderButtons, &QButtonGroup::idToggled, this, [this] { preparationChanged(); });
    // Runs after machineChanged, which connectHandlers connected to the same signal, so the output
    // path and the font already belong to the new machine.
    connect(controls.machineBox, &QComboBox::currentIndexChanged, this, [this] { preparationChanged(); });
    // textChanged also follows text set by the program, such as the standard address that
    // standardScreenToggled writes.
    connect(controls.addressEdit, &QLineEdit::textChanged, this, [this] { showCommandLine(); });
    PreparationPanel* panel = controls.preparationPanel;
    connect(panel, &PreparationPanel::changed, this, [this] { preparationChanged(); });
    // Work that may throw goes through runHandler, since an exception must not leave a slot and
    // enter Qt's event loop.
    connect(panel, &PreparationPanel::backgroundChanged, this, [this] { runHandler([this] { backgroundChanged(); }); });
    connect(panel->fontButton, &QPushButton::clicked, this, [this] { runHandler([this] { chooseFont(); }); });
    connect(panel->autoButton, &QPushButton::clicked, this,
            [this] { runHandler([this] { choosePreparationAutomatically(); }); });
    connect(panel->variantsButton, &QPushButton::clicked, this, [this] { runHandler([this] { showVariants(); }); });
    connect(controls.screenToggle, &QCheckBox::toggled, this, [this] {
        requestScreen();
        showPicture();
    });
    connect(controls.zoomBox, &QComboBox::currentIndexChanged, this, [this](int zoom) {
        // The box's index is used directly as the ViewZoom value, so the entries must stand in the
        // enumeration's order.
        m_controls.pictureView->setZoom(static_cast<ViewZoom>(zoom));
        fitWindowToView();
    });
    // The button and the dock drive each other: the button shows or hides the dock, and the dock's
    // visibility sets the button. The loop ends because setChecked sends no toggled signal when
    // the state is already right.
    connect(controls.prepareButton, &QPushButton::toggled, this, &MainWindow::showPreparationDock);
    // isHidden is asked instead of the visibility itself, because a dock can be invisible without
    // having been hidden, for example while its window is minimised. The button then stays
    // pressed.
    connect(controls.preparationDock, &QDockWidget::visibilityChanged, this,
            [this] { m_controls.prepareButton->setChecked(!m_controls.preparationDock->isHidden()); });
    connect(controls.aboutButton, &QToolButton::clicked, this, [this] { showAbout(); });
    connect(controls.hintLabel, &QLabel::linkActivated, this, [this] { m_controls.prepareButton->setChecked(true); });
    connect(m_screenWorker, &ScreenViewWorker::drawn, this, &MainWindow::showDrawnScreen);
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

// Catches everything, so the caller goes on normally after a failure. Steps the work finished
// before it threw are not undone. Calls can nest: when a tick set in one handler runs another
// handler, the inner failure is shown there and the outer work continues.
void MainWindow::runHandler(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        ShowError(this, FailureText(std::current_exception()));
    }
}

void MainWindow::startUp() {
    // A missing help file is reported; the window works without it.
    runHandler([this] {
        // Set before the help is read, so that a missing help file cannot leave the window without
        // an output path.
        setDefaultOutputPath();
        m_controls.helpText->setPlainText(ReadHelpFile(FindHelpFile(InstalledHelpFolders())));
    });
}

void MainWindow::setDefaultOutputPath() {
    // Read whole, however long: a cut-off folder name would send the file somewhere else without a word.
    m_startupDirectory = QDir::toNativeSeparators(QDir::currentPath());
    m_outputPath =
        QString::fromStdString(DefaultTapeImagePath(m_startupDirectory.toStdString(), QDir::separator().toLatin1()));
}

// The machine comes from the entry's data, not its index, so the entries may stand in any order as
// long as each carries its MachineId.
MachineId MainWindow::machine() const {
    return static_cast<MachineId>(m_controls.machineBox->currentData().toInt());
}

PreparationOptions MainWindow::preparationOptions() const {
    PreparationOptions options = PreparationFor(m_controls.preparationPanel->choice(), saveOptions());
    // The crop belongs to the window, not to the panel's choice, so it is added afterwards.
    // Without one the picture is converted whole.
    options.crop = m_crop;
    return options;
}

// Gathers the controls and the window's own crop, caption and texts into one value, read afresh at
// each call. The enabling rules and the command line both start from it, so a new setting has to
// be added here to reach them.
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

void MainWindow::showAbout() {
    QStringList machines;
    QStringList files;
    for (const MachineId each : Machines()) {
        machines.append(fromUtf8(Machine(each).windowNameGenitive));
        // Reuses the name appended just above, so each extension is paired with its own machine.
        files.append(QStringLiteral(".%1 для %2").arg(fromUtf8(Machine(each).extension), machines.last()));
    }
    // The last machine is joined with a different word from the others: three names A, B and C
    // read "A, B или C". This needs at least one machine in the list, because last() may not be
    // called on an empty one.
    QMessageBox::about(this, m_controls.aboutButton->text(),
                       QStringLiteral("mikropic %1\n\n"
                                      "Превращает картинку в экран псевдографики %2 (символы из блоков 2 × 2) "
                                      "и записывает его в файл ленты (%3), по желанию с программой показа.")
                           .arg(QString::fromLatin1(kVersion),
                                machines.mid(0, machines.size() - 1).join(QStringLiteral(", ")) +
                                    QStringLiteral(" или ") + machines.last(),
                                files.join(QStringLiteral(", "))));
}

// Must run again whenever the machine changes, as machineChanged does, because each of these
// captions holds the machine's name or addresses.
void MainWindow::showMachineTexts() {
    const MachineDescription& chosen = Machine(machine());
    const QString genitive = fromUtf8(chosen.windowNameGenitive);
    setWindowTitle(QStringLiteral("Перекодировка bmp в формат псевдографики %1").arg(genitive));
    m_controls.saveButton->setText(QStringLiteral("Сохранить для %1").arg(genitive));
    // Comes after setText, since the fit depends on the new caption.
    m_controls.fitSaveButtonToCaption();
    m_controls.addressCaption->setText(
        QStringLiteral("Адрес для последующей загрузки файла на %1 (hex)").arg(fromUtf8(chosen.windowNameAccusative)));
    // The last address is inclusive, hence the minus one: a screen of 10 columns and 4 rows at
    // 0x1000 would end at 0x1027.
    const std::int32_t lastAddress = chosen.screenAddress + chosen.screenColumns * chosen.screenRows - 1;
    m_controls.standardScreenBox->setText(
        QStringLiteral("Стандартный экран с %1 по %2")
            .arg(QString::fromStdString(HexText(chosen.screenAddress)), QString::fromStdString(HexText(lastAddress))));
    m_controls.screenToggle->setText(QStringLiteral("Как на %1").arg(fromUtf8(chosen.windowNamePrepositional)));
}

void MainWindow::showCommandLine() {
    const ConvertSettings settings = convertSettings();
    // Before a picture is opened the line shows the word PICTURE in place of its path. The output
    // path is then left out too, since there is no picture name to compare it with.
    ConvertCommand command{
        .picturePath = m_picturePath.isEmpty() ? std::string("PICTURE") : m_picturePath.toStdString(),
        .settings = settings};
    // The command line writes its file beside the picture under its own rule for the name; where the window's
    // differs, the line names it.
    if (!m_picturePath.isEmpty() &&
        m_outputPath.toStdString() != TapeImagePathReplacingExtension(command.picturePath, settings.options.machine)) {
        command.outputPath = m_outputPath.toStdString();
    }
    // Tests the font rather than its path: a path may be remembered while its font does not suit
    // the chosen machine, and the line then names no font. The path is made absolute so that the
    // command works from any folder.
    if (m_font) {
        command.fontPath = QDir::toNativeSeparators(QFileInfo(m_fontPath).absoluteFilePath()).toStdString();
    }
    m_controls.preparationPanel->showCommandLine(QString::fromStdString(ConvertCommandLine(command)));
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

// This is the button that writes the file; saveClicked only opens the panel with the options.
void MainWindow::okClicked() {
    runHandler([this] { saveTapeImage(); });
}

SaveOptions MainWindow::saveOptions() const {
    SaveOptions options;
    // The address is taken as typed, without a check here, so code that uses the options has to
    // expect text that is not a number.
    options.addressText = m_controls.addressEdit->text().toStdString();
    options.standardScreen = m_controls.standardScreenBox->isChecked();
    // The button ids must equal the BorderChoice values. With no button checked the id would be
    // -1, so one has to be checked from the start.
    options.border = static_cast<BorderChoice>(m_controls.borderButtons->checkedId());
    options.autostart = m_controls.autostartBox->isChecked();
    options.compressLines = m_controls.compressLinesBox->isChecked();
    options.machine = machine();
    return options;
}

void MainWindow::standardScreenToggled() {
    runHandler([this] {
        const bool standardScreen = m_controls.standardScreenBox->isChecked();
        // The hidden picture program box follows; when its state changes, pictureProgramToggled runs here in full.
        m_controls.pictureProgramBox->setChecked(standardScreen);
        // Needed even though pictureProgramToggled applies the rules too: when the hidden box
        // already has the wanted state, setChecked sends no signal and that handler does not run.
        applyEnablingRules();
        // Only ticking the box writes the address. Unticking leaves the standard address in the
        // field for the user to edit.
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
        // Remembers the choice first, so it is kept even if a later step throws.
        m_settings.setMachine(machine());
        showMachineTexts();
        // Each machine has its own font size: the font chosen is checked again for this one.
        if (!m_fontPath.isEmpty()) {
            useFont(m_fontPath);
        }
        applyEnablingRules();
        // The file takes the machine's extension; before any picture is opened nothing is saved.
        if (!m_picturePath.isEmpty()) {
            // Rebuilt from the picture's path and not from the previous output path, so switching
            // to another machine and back gives the same name again.
            m_outputPath =
                QString::fromStdString(TapeImagePathReplacingLastThree(m_picturePath.toStdString(), machine()));
        }
    });
}

// Changes only whether the boxes can be used, not their ticks. A disabled box keeps its tick and
// saveOptions still reads it, so code using the options cannot take a tick to mean that the option
// is enabled. Run it after every change that EnabledOptions may depend on.
void MainWindow::applyEnablingRules() {
    const OptionsEnabled enabled = EnabledOptions(convertSettings());
    m_controls.borderGroup->setEnabled(enabled.border);
    m_controls.pictureProgramBox->setEnabled(enabled.pictureProgram);
    m_controls.autostartBox->setEnabled(enabled.autostart);
    m_controls.compressLinesBox->setEnabled(enabled.compressLines);
}

}  // namespace mikropic
