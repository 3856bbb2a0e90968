// The window's construction: its controls with the places, sizes and captions its design gives them, their tab
// order, and the wiring of each event to its handler. The handlers themselves are in Unit1.cpp.
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/Unit1.h"
#include "app/preparation_panel.h"
#include "app/screen_preview_worker.h"
#include "core/hex_text.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

const QString kCaption = QStringLiteral("Перекодировка bmp в формат псевдографики Микроши");

// Outer position and the client area that a 473 × 327 window with a sizeable frame leaves at 96 dpi.
constexpr QPoint kWindowPosition(192, 107);
constexpr QSize kClientSize(465, 300);
constexpr QSize kEmptyImageSize(65, 65);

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

// "Стандартный экран с 76D0 по 7FF3": the standard screen's first and last address.
QString standardScreenCaption() {
    const std::int32_t last = kStandardScreenAddress + kStandardScreenLength - 1;
    return QStringLiteral("Стандартный экран с %1 по %2")
        .arg(QString::fromStdString(HexText(kStandardScreenAddress)), QString::fromStdString(HexText(last)));
}

QFrame* raisedPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A shown panel covers the picture beneath it.
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(QStringLiteral(":/mikropic.svg")));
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
    connectHandlers();
    updateScrollExtent();

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // The handler itself tests that the chosen file exists, so the dialog takes any name typed.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setNameFilters({QStringLiteral("Картинки (*.bmp *.png *.jpg *.jpeg *.gif *.pnm *.pbm *.pgm *.ppm)"),
                                 QStringLiteral("*.bmp"), QStringLiteral("Все файлы (*)")});
    OpenDialog1->setDefaultSuffix(QStringLiteral("bmp"));
    // The dialog's name field takes Enter as its own, so its completer keeps its list open while that Enter
    // closes the dialog, and a hidden dialog leaves its popup windows shown: the list would stay over the
    // window and eat the next click. It closes with the dialog.
    connect(OpenDialog1, &QDialog::finished, this, [this] {
        for (QCompleter* completer : OpenDialog1->findChildren<QCompleter*>()) {
            completer->popup()->hide();
        }
    });
    m_openDialog = [this] { return chooseWithOpenDialog1(); };
    m_fontDialog = [this] {
        return QDir::toNativeSeparators(
            QFileDialog::getOpenFileName(this, QStringLiteral("Файл шрифта Микроши"), QString(),
                                         QStringLiteral("Шрифты (*.fnt *.bin *.rom);;Все файлы (*)")));
    };
    m_messageBox = [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
        box.exec();
    };

    createStudio();
    arrangeTabOrder();
    move(kWindowPosition);
    // The design's client area keeps its size; the studio's bar lies below it.
    resize(kClientSize + QSize(0, statusBar()->sizeHint().height()));
    FormCreate(this);
    connectStudio();
    restorePreparation();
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

    CheckBox1 = place(new QCheckBox(standardScreenCaption(), Panel2), "CheckBox1", 16, 56, 209, 17);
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

void TForm1::createStudio() {
    HintLabel = new QLabel(this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setTextFormat(Qt::RichText);
    ScreenToggle = new QCheckBox(QStringLiteral("Как на Микроше"), this);
    ScreenToggle->setObjectName(QStringLiteral("ScreenToggle"));
    PrepareButton = new QPushButton(QStringLiteral("Подготовка"), this);
    PrepareButton->setObjectName(QStringLiteral("PrepareButton"));
    PrepareButton->setCheckable(true);
    AboutButton = new QToolButton(this);
    AboutButton->setObjectName(QStringLiteral("AboutButton"));
    // An icon only: the bar's width belongs to the hint, which must be read whole at the design's width.
    AboutButton->setText(QStringLiteral("О программе"));
    AboutButton->setToolTip(AboutButton->text());
    AboutButton->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    AboutButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    AboutButton->setAutoRaise(true);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(HintLabel, 1);
    statusBar()->addPermanentWidget(ScreenToggle);
    statusBar()->addPermanentWidget(PrepareButton);
    statusBar()->addPermanentWidget(AboutButton);

    Preparation = new PreparationPanel;
    PreparationDock = new QDockWidget(QStringLiteral("Подготовка"), this);
    PreparationDock->setObjectName(QStringLiteral("PreparationDock"));
    PreparationDock->setFeatures(QDockWidget::DockWidgetClosable);
    PreparationDock->setAllowedAreas(Qt::RightDockWidgetArea);
    // The panel scrolls rather than make the window taller than the design's client area.
    auto* panelScroll = new QScrollArea;
    panelScroll->setObjectName(QStringLiteral("PreparationScroll"));
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->setFocusPolicy(Qt::NoFocus);
    panelScroll->setWidgetResizable(true);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll->setWidget(Preparation);
    PreparationDock->setWidget(panelScroll);
    addDockWidget(Qt::RightDockWidgetArea, PreparationDock);
    // Measured in the window's font, which the panel has only now.
    panelScroll->setMinimumWidth(Preparation->sizeHint().width() +
                                 panelScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    PreparationDock->hide();

    m_screenWorker = new ScreenPreviewWorker(this);
    setAcceptDrops(true);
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
                                   CheckBox4,
                                   ScreenToggle,
                                   PrepareButton,
                                   AboutButton,
                                   Preparation->BackgroundBox,
                                   Preparation->SizeBox,
                                   Preparation->EvenLightBox,
                                   Preparation->LevelsBox,
                                   Preparation->BrightnessSlider,
                                   Preparation->ContrastSlider,
                                   Preparation->GammaSlider,
                                   Preparation->SharpenSlider,
                                   Preparation->MethodBox,
                                   Preparation->ThresholdSlider,
                                   Preparation->InvertBox,
                                   Preparation->FontButton,
                                   Preparation->GlyphsBox,
                                   Preparation->AutoButton};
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

void TForm1::connectStudio() {
    // Every setting that changes what the file holds changes the screen too.
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) {
        connect(box, &QCheckBox::toggled, this, [this] { preparationChanged(); });
    }
    connect(RadioGroup1Items, &QButtonGroup::idToggled, this, [this] { preparationChanged(); });
    connect(Preparation, &PreparationPanel::changed, this, [this] { preparationChanged(); });
    connect(Preparation, &PreparationPanel::backgroundChanged, this,
            [this] { runHandler([this] { backgroundChanged(); }); });
    connect(Preparation->FontButton, &QPushButton::clicked, this, [this] { runHandler([this] { chooseFont(); }); });
    connect(Preparation->AutoButton, &QPushButton::clicked, this,
            [this] { runHandler([this] { choosePreparationAutomatically(); }); });
    connect(ScreenToggle, &QCheckBox::toggled, this, [this](bool shown) {
        m_growForScreen = shown;
        requestScreen();
        showPicture();
    });
    // The panel opens beside the client area: the window grows by its width, so the picture keeps its room.
    connect(PrepareButton, &QPushButton::toggled, this, [this](bool shown) {
        if (shown == !PreparationDock->isHidden()) {
            return;
        }
        const int panelWidth =
            std::max(PreparationDock->sizeHint().width(), PreparationDock->minimumSizeHint().width()) +
            style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
        // The panel's title and all its rows: the window grows to show them without scrolling where it can.
        const int panelHeight = PreparationDock->sizeHint().height() - PreparationDock->widget()->sizeHint().height() +
                                Preparation->sizeHint().height() + statusBar()->sizeHint().height();
        PreparationDock->setVisible(shown);
        if (isMaximized() || isFullScreen()) {
            return;
        }
        if (shown) {
            resizeWithinDesktop({width() + panelWidth, std::max(height(), panelHeight)});
        } else {
            resize(width() - panelWidth, height());
        }
    });
    connect(PreparationDock, &QDockWidget::visibilityChanged, this,
            [this] { PrepareButton->setChecked(!PreparationDock->isHidden()); });
    connect(AboutButton, &QToolButton::clicked, this, [this] { showAbout(); });
    connect(HintLabel, &QLabel::linkActivated, this, [this] { PrepareButton->setChecked(true); });
    connect(m_screenWorker, &ScreenPreviewWorker::drawn, this, &TForm1::showDrawnScreen);
}

void TForm1::setOpenDialog(OpenDialog dialog) {
    m_openDialog = std::move(dialog);
}

void TForm1::setMessageBox(MessageBox box) {
    m_messageBox = std::move(box);
}

void TForm1::setFontDialog(FontDialog dialog) {
    m_fontDialog = std::move(dialog);
}

}  // namespace mikropic
