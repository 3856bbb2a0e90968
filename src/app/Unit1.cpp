// The window's handlers: start-up, opening a picture, the panels' buttons, Ok and the enabling rules. The
// window's construction is in Unit1_controls.cpp.
#include "app/Unit1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <exception>
#include <string>

#include "app/error_display.h"
#include "app/help_text.h"
#include "conversion/error.h"
#include "conversion/hex_text.h"
#include "conversion/output_path.h"
#include "conversion/screen_fit.h"
#include "picture/picture_loader.h"

namespace mikropic {

namespace {

const QString kHelpFileName = QStringLiteral("help.txt");

// Ok before any picture would save the blank picture area; a file of nothing is of no use to anyone.
constexpr const char* kNoPictureText = "Нет картинки для сохранения: сначала откройте bmp-файл";

QString pictureSizeText(int width, int height) {
    return QStringLiteral("%1 : %2").arg(width).arg(height);
}

}  // namespace

void TForm1::runHandler(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        ShowError(this, UserText(std::current_exception()));
    }
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    runHandler([this] {
        setDefaultOutputPath();
        // A missing help file is reported, yet start-up goes on: every later save needs the display programs.
        runHandler([this] { Memo1->setPlainText(ReadHelpFile(kHelpFileName)); });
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
    if (OpenDialog1->exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = OpenDialog1->selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.first());
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    runHandler([this] {
        const QString path = m_openDialog();
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            return;
        }
        QImagePicture picture(LoadPicture(path));
        m_workingSize = WorkingSizeFor(picture.width(), picture.height());
        m_picture = std::move(picture);
        showPicture();
        Label4->setText(pictureSizeText(m_workingSize.width, m_workingSize.height));
        OutputPath = QString::fromStdString(TapeImagePathFor(path.toStdString()));
    });
}

void TForm1::showPicture() {
    const QImage& image = m_picture->image();
    Image1->setPixmap(QPixmap::fromImage(image));
    Image1->resize(image.size());
    updateScrollExtent();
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
        RunConversionJob(*m_picture, m_workingSize, saveOptions(), OutputPath.toStdString(), m_displayPrograms, *this);
    });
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
    showPicture();
}

void TForm1::SetAddressText(const std::string& text) {
    Edit1->setText(QString::fromStdString(text));
}

void TForm1::ShowMessage(const std::string& text) {
    m_messageBox(QString::fromStdString(text));
}

}  // namespace mikropic
