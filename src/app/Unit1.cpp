#include "app/Unit1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "app/error_display.h"
#include "app/help_text.h"
#include "conversion/output_path.h"
#include "core/error.h"
#include "picture/picture_loader.h"

namespace mikropic {

namespace {

const QString kCaption = QStringLiteral("Перекодировка bmp в формат псевдографики Микроши");
const QString kHelpFileName = QStringLiteral("help.txt");
const QString kStandardScreenAddressText = QStringLiteral("76D0");

// Outer position and the client area that a 473 × 327 window with a sizeable frame leaves at 96 dpi.
constexpr QPoint kWindowPosition(192, 107);
constexpr QSize kClientSize(465, 300);
constexpr QSize kEmptyImageSize(65, 65);

// Ok before any picture would save the blank picture area; a file of nothing is of no use to anyone.
constexpr const char* kNoPictureText = "Нет картинки для сохранения: сначала откройте bmp-файл";

template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QFont boldCaptionFont() {
    QFont font;
    font.setBold(true);
    return font;
}

QFont windowFont() {
    // Where "MS Sans Serif" is missing, a sans font of much its width takes its place, so that the captions
    // still fit their fixed-size controls; failing those, the style hint picks the system's own sans font.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QLabel* fixedLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFrame* raisedPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A shown panel covers the picture beneath it.
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

QString pictureSizeText(int width, int height) {
    return QStringLiteral("%1 : %2").arg(width).arg(height);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setFont(windowFont());

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setFocusPolicy(Qt::NoFocus);
    ScrollBox->setWidgetResizable(true);
    ClientArea = new QWidget;
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ScrollBox->setWidget(ClientArea);
    setCentralWidget(ScrollBox);

    createMainArea();
    createHelpPanel();
    createOptionsPanel();
    // The options panel lies over the help panel whichever is shown first; showing never restacks them.
    Panel2->raise();
    arrangeTabOrder();
    connectHandlers();
    updateScrollExtent();

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // The handler itself tests that the chosen file exists, so the dialog takes any name typed.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setNameFilter(QStringLiteral("*.bmp"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("bmp"));
    m_openDialog = [this] { return chooseWithOpenDialog1(); };
    m_messageBox = [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
        box.exec();
    };

    move(kWindowPosition);
    resize(kClientSize);
    FormCreate(this);
}

void TForm1::createMainArea() {
    // Created first so that it lies under everything else, the panels included.
    Image1 = place(new QLabel(ClientArea), "Image1", 8, 40, kEmptyImageSize.width(), kEmptyImageSize.height());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);

    Button1 = place(new QPushButton(QStringLiteral("Открыть bmp"), ClientArea), "Button1", 8, 8, 81, 25);
    Button2 = place(new QPushButton(QStringLiteral("Сохранить для Микроши"), ClientArea), "Button2", 96, 8, 137, 25);
    Button3 = place(new QPushButton(QStringLiteral("?"), ClientArea), "Button3", 432, 8, 25, 25);
    Button3->setFont(boldCaptionFont());
    Label3 = place(fixedLabel(QStringLiteral("Файл (шир,выс) :"), ClientArea), "Label3", 240, 16, 97, 17);
    Label4 = place(fixedLabel(QStringLiteral(".."), ClientArea), "Label4", 336, 16, 65, 17);
}

void TForm1::createHelpPanel() {
    Panel1 = place(raisedPanel(ClientArea), "Panel1", 160, 56, 297, 233);
    Label1 = place(fixedLabel(QStringLiteral("Помощь"), Panel1), "Label1", 16, 8, 113, 17);
    Button4 = place(new QPushButton(QStringLiteral("X"), Panel1), "Button4", 270, 4, 19, 17);
    Button4->setFont(boldCaptionFont());
    Memo1 = place(new QPlainTextEdit(Panel1), "Memo1", 8, 24, 281, 201);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TForm1::createOptionsPanel() {
    Panel2 = place(raisedPanel(ClientArea), "Panel2", 184, 80, 249, 209);
    Label2 = place(fixedLabel(QStringLiteral("Адрес для последующей загрузки файла на Микрошу (hex)"), Panel2),
                   "Label2", 8, 8, 137, 41);
    Label2->setWordWrap(true);
    Edit1 = place(new QLineEdit(Panel2), "Edit1", 152, 20, 73, 21);
    // The address is typed freely; the conversion judges it when Ok is pressed.
    Edit1->setMaxLength(std::numeric_limits<int>::max());

    CheckBox1 =
        place(new QCheckBox(QStringLiteral("Стандартный экран с 76D0 по 7FF3"), Panel2), "CheckBox1", 16, 56, 209, 17);
    CheckBox2 =
        place(new QCheckBox(QStringLiteral("Сделать программу показа картинки"), Panel2), "CheckBox2", 32, 80, 209, 17);
    // A hidden option: it follows the standard screen box and is never shown.
    CheckBox2->setEnabled(false);
    CheckBox2->hide();
    CheckBox3 = place(new QCheckBox(QStringLiteral("Добавить автозапуск"), Panel2), "CheckBox3", 48, 96, 185, 17);
    CheckBox3->setEnabled(false);
    CheckBox4 = place(new QCheckBox(QStringLiteral("Сжать строки"), Panel2), "CheckBox4", 64, 112, 105, 17);
    CheckBox4->setEnabled(false);

    RadioGroup1 = place(new QGroupBox(QStringLiteral("Бордюр"), Panel2), "RadioGroup1", 16, 144, 97, 57);
    auto* items = new QVBoxLayout(RadioGroup1);
    items->setContentsMargins(8, 2, 4, 2);
    items->setSpacing(0);
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    const QString itemCaptions[] = {QStringLiteral("Черный"), QStringLiteral("Белый")};
    for (int index = 0; index < 2; ++index) {
        auto* item = new QRadioButton(itemCaptions[index], RadioGroup1);
        items->addWidget(item);
        RadioGroup1Items->addButton(item, index);
    }
    RadioGroup1Items->button(static_cast<int>(BorderChoice::Black))->setChecked(true);
    RadioGroup1->setEnabled(false);

    Button6 = place(new QPushButton(QStringLiteral("Отмена"), Panel2), "Button6", 120, 176, 59, 25);
    Button5 = place(new QPushButton(QStringLiteral("Ok"), Panel2), "Button5", 184, 176, 57, 25);
}

void TForm1::arrangeTabOrder() {
    const QList<QWidget*> order = {Button1,
                                   Button2,
                                   Button3,
                                   Button4,
                                   Memo1,
                                   Button5,
                                   Button6,
                                   Edit1,
                                   CheckBox1,
                                   RadioGroup1Items->button(0),
                                   RadioGroup1Items->button(1),
                                   CheckBox2,
                                   CheckBox3,
                                   CheckBox4};
    for (qsizetype index = 1; index < order.size(); ++index) {
        QWidget::setTabOrder(order[index - 1], order[index]);
    }
}

void TForm1::connectHandlers() {
    const auto onClick = [this](QPushButton* button, void (TForm1::*handler)(QObject*)) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
    };
    onClick(Button1, &TForm1::Button1Click);
    onClick(Button2, &TForm1::Button2Click);
    onClick(Button3, &TForm1::Button3Click);
    onClick(Button4, &TForm1::Button4Click);
    onClick(Button5, &TForm1::Button5Click);
    onClick(Button6, &TForm1::Button6Click);

    // toggled, not clicked: the enabling rules must also follow a state the program sets, once per change.
    const auto onToggle = [this](QCheckBox* box, void (TForm1::*handler)(QObject*)) {
        connect(box, &QCheckBox::toggled, this, [this, box, handler] { (this->*handler)(box); });
    };
    onToggle(CheckBox1, &TForm1::CheckBox1Click);
    onToggle(CheckBox2, &TForm1::CheckBox2Click);
    onToggle(CheckBox3, &TForm1::CheckBox3Click);
}

void TForm1::setOpenDialog(OpenDialog dialog) {
    m_openDialog = std::move(dialog);
}

void TForm1::setMessageBox(MessageBox box) {
    m_messageBox = std::move(box);
}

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
        RadioGroup1->setEnabled(standardScreen);
        CheckBox2->setEnabled(standardScreen);
        // Runs CheckBox2Click in full when the state changes.
        CheckBox2->setChecked(standardScreen);
        if (!standardScreen) {
            CheckBox3->setEnabled(false);
            CheckBox4->setEnabled(false);
        }
        if (standardScreen && CheckBox2->isChecked()) {
            CheckBox3->setEnabled(true);
            if (CheckBox3->isChecked()) {
                CheckBox4->setEnabled(true);
            }
        }
        if (standardScreen) {
            Edit1->setText(kStandardScreenAddressText);
        }
    });
}

void TForm1::CheckBox2Click(QObject* /*Sender*/) {
    runHandler([this] {
        const bool pictureProgram = CheckBox2->isChecked();
        CheckBox3->setEnabled(pictureProgram);
        if (!pictureProgram) {
            CheckBox4->setEnabled(false);
        }
        if (pictureProgram && CheckBox3->isChecked()) {
            CheckBox4->setEnabled(true);
        }
    });
}

void TForm1::CheckBox3Click(QObject* /*Sender*/) {
    runHandler([this] { CheckBox4->setEnabled(CheckBox3->isChecked()); });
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
