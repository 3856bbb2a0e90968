#include "app/main_window_layout.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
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
#include <limits>

#include "app/picture_view.h"
#include "app/preparation_panel.h"
#include "screen/save_options.h"

namespace mikropic {

// The design's places of the save button and the picture's size after it in the top row; the button's width is
// the design's for its caption.
const QString kSaveButtonDesignText = QStringLiteral("Сохранить для Микроши");
constexpr int kSaveButtonWidth = 137;
constexpr int kSizeCaptionLeft = 240;
constexpr int kSizeLabelLeft = 336;
constexpr int kSizeLabelWidth = 65;
constexpr int kHelpButtonLeft = 432;
// The design's room between the picture's size and "?", kept when a longer save caption pushes them right.
constexpr int kHelpButtonGap = kHelpButtonLeft - (kSizeLabelLeft + kSizeLabelWidth);

namespace {

// Outer position and the client area that a 473 × 327 window with a sizeable frame leaves at 96 dpi.
constexpr QPoint kWindowPosition(192, 107);
// The frame takes 473 - 465 = 8 pixels of the width and 327 - 300 = 27 of the height. The height
// excludes the status bar, which the constructor adds.
constexpr QSize kClientSize(465, 300);
// The picture label's size until a picture is shown; it also counts towards the first scroll
// extent.
constexpr QSize kEmptyImageSize(65, 65);

// Names a control and fixes its rectangle, in pixels relative to its parent. It returns the same
// pointer with its own type, so a control can be created, placed and stored in one expression.
// Ownership stays with the parent given to the control's constructor. The object name is what
// findChild and style sheets can look the control up by.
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

// The substitutions go into a table shared by the whole application, not into this one font, and
// are tried in the order listed. The size is 8 points, not pixels, so the text grows with the
// screen's dpi while the controls placed by pixel do not.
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

// QLabel centres its text vertically by default; aligned to the top, a caption starts at the y
// coordinate it was placed at, however tall its rectangle is.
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
    // An explicit hide keeps the panel closed when the window is first shown; otherwise Qt would
    // show it together with its parent.
    panel->hide();
    return panel;
}

void createMainArea(MainWindowLayout& controls) {
    QWidget* client = controls.clientArea;
    // Created first so that it lies under everything else, the panels included.
    controls.pictureView =
        place(new PictureView(client), "Image1", 8, 40, kEmptyImageSize.width(), kEmptyImageSize.height());
    controls.pictureView->fitInto(*controls.scrollArea->viewport());
    QObject::connect(controls.pictureView, &PictureView::resized, client,
                     [&controls] { controls.updateScrollExtent(); });

    controls.openButton = place(new QPushButton(QStringLiteral("Открыть bmp"), client), "Button1", 8, 8, 81, 25);
    controls.saveButton = place(new QPushButton(client), "Button2", 96, 8, kSaveButtonWidth, 25);
    controls.helpButton = place(new QPushButton(QStringLiteral("?"), client), "Button3", kHelpButtonLeft, 8, 25, 25);
    controls.helpButton->setFont(boldCaptionFont());
    controls.sizeCaption =
        place(fixedLabel(QStringLiteral("Файл (шир,выс) :"), client), "Label3", kSizeCaptionLeft, 16, 97, 17);
    controls.sizeLabel =
        place(fixedLabel(QStringLiteral(".."), client), "Label4", kSizeLabelLeft, 16, kSizeLabelWidth, 17);
}

void createHelpPanel(MainWindowLayout& controls) {
    QFrame* panel = place(raisedPanel(controls.clientArea), "Panel1", 160, 56, 297, 233);
    controls.helpPanel = panel;
    controls.helpTitle = place(fixedLabel(QStringLiteral("Помощь"), panel), "Label1", 16, 8, 113, 17);
    controls.helpCloseButton = place(new QPushButton(QStringLiteral("X"), panel), "Button4", 270, 4, 19, 17);
    controls.helpCloseButton->setFont(boldCaptionFont());
    QPlainTextEdit* text = place(new QPlainTextEdit(panel), "Memo1", 8, 24, 281, 201);
    controls.helpText = text;
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void createOptionsPanel(MainWindowLayout& controls) {
    // Placed by the central area's layout, beside the client area at the view's top.
    QFrame* panel = place(raisedPanel(controls.centralArea), "Panel2", 0, 0, 249, 209);
    panel->setFixedSize(panel->size());
    controls.optionsPanel = panel;
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(controls.pictureView->y());
    column->addWidget(panel);
    column->addStretch();
    qobject_cast<QHBoxLayout*>(controls.centralArea->layout())->addLayout(column);
    controls.addressCaption = place(fixedLabel(QString(), panel), "Label2", 8, 8, 137, 41);
    controls.addressCaption->setWordWrap(true);
    controls.addressEdit = place(new QLineEdit(panel), "Edit1", 152, 20, 73, 21);
    // The address is typed freely; the conversion judges it when Ok is pressed.
    controls.addressEdit->setMaxLength(std::numeric_limits<int>::max());

    controls.standardScreenBox = place(new QCheckBox(panel), "CheckBox1", 16, 56, 209, 17);
    controls.pictureProgramBox =
        place(new QCheckBox(QStringLiteral("Сделать программу показа картинки"), panel), "CheckBox2", 32, 80, 209, 17);
    controls.pictureProgramBox->setEnabled(false);
    controls.pictureProgramBox->hide();
    controls.autostartBox =
        place(new QCheckBox(QStringLiteral("Добавить автозапуск"), panel), "CheckBox3", 48, 96, 185, 17);
    controls.autostartBox->setEnabled(false);
    controls.compressLinesBox =
        place(new QCheckBox(QStringLiteral("Сжать строки"), panel), "CheckBox4", 64, 112, 105, 17);
    controls.compressLinesBox->setEnabled(false);

    QGroupBox* border = place(new QGroupBox(QStringLiteral("Бордюр"), panel), "RadioGroup1", 16, 144, 97, 57);
    controls.borderGroup = border;
    auto* items = new QVBoxLayout(border);
    items->setContentsMargins(8, 2, 4, 2);
    items->setSpacing(0);
    controls.borderButtons = new QButtonGroup(border);
    const QString itemCaptions[] = {QStringLiteral("Черный"), QStringLiteral("Белый")};
    for (int index = 0; index < 2; ++index) {
        auto* item = new QRadioButton(itemCaptions[index], border);
        items->addWidget(item);
        controls.borderButtons->addButton(item, index);
    }
    controls.borderButtons->button(static_cast<int>(BorderChoice::Black))->setChecked(true);
    border->setEnabled(false);

    controls.machineBox = place(new QComboBox(panel), "MachineBox", 120, 148, 121, 22);
    for (const MachineId machine : Machines()) {
        controls.machineBox->addItem(QString::fromUtf8(Machine(machine).windowName.data(),
                                                       static_cast<qsizetype>(Machine(machine).windowName.size())),
                                     static_cast<int>(machine));
    }

    controls.cancelButton = place(new QPushButton(QStringLiteral("Отмена"), panel), "Button6", 120, 176, 59, 25);
    controls.okButton = place(new QPushButton(QStringLiteral("Ok"), panel), "Button5", 184, 176, 57, 25);
}

// The dialog is created once, as a child of the window, and kept, so it can be run again for each
// opening.
QFileDialog* createOpenFileDialog(QWidget& window) {
    auto* dialog = new QFileDialog(&window);
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The window itself tests that the chosen file exists, so the dialog takes any name typed.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("Картинки (*.bmp *.png *.jpg *.jpeg *.gif *.pnm *.pbm *.pgm *.ppm)"),
                            QStringLiteral("*.bmp"), QStringLiteral("Все файлы (*)")});
    // A name typed without an extension gets this one: "cat" becomes "cat.bmp". Other formats need
    // their extension typed or the file picked from the list.
    dialog->setDefaultSuffix(QStringLiteral("bmp"));
    // The dialog's name field takes Enter as its own, so its completer keeps its list open while that Enter
    // closes the dialog, and a hidden dialog leaves its popup windows shown: the list would stay over the
    // window and eat the next click. It closes with the dialog.
    QObject::connect(dialog, &QDialog::finished, &window, [dialog] {
        // The finished signal comes for a cancelled dialog as well as an accepted one. The
        // completers are searched for at that moment, through all levels of the dialog's children,
        // so one created after this connection is found too.
        for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
            completer->popup()->hide();
        }
    });
    return dialog;
}

void createScreenView(MainWindowLayout& controls, QMainWindow& window) {
    controls.hintLabel = new QLabel(&window);
    controls.hintLabel->setObjectName(QStringLiteral("HintLabel"));
    controls.hintLabel->setTextFormat(Qt::RichText);
    controls.zoomBox = new QComboBox(&window);
    controls.zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    controls.zoomBox->setToolTip(QStringLiteral("Масштаб"));
    controls.zoomBox->addItems(
        {QStringLiteral("Вписать"), QStringLiteral("1×"), QStringLiteral("2×"), QStringLiteral("3×")});
    controls.screenToggle = new QCheckBox(&window);
    controls.screenToggle->setObjectName(QStringLiteral("ScreenToggle"));
    controls.prepareButton = new QPushButton(QStringLiteral("Подготовка"), &window);
    controls.prepareButton->setObjectName(QStringLiteral("PrepareButton"));
    controls.prepareButton->setCheckable(true);
    auto* about = new QToolButton(&window);
    controls.aboutButton = about;
    about->setObjectName(QStringLiteral("AboutButton"));
    // An icon only: the bar's width belongs to the hint, which must be read whole at the window's fixed width.
    about->setText(QStringLiteral("О программе"));
    about->setToolTip(about->text());
    about->setIcon(window.style()->standardIcon(QStyle::SP_MessageBoxInformation));
    about->setToolButtonStyle(Qt::ToolButtonIconOnly);
    about->setAutoRaise(true);
    QStatusBar* bar = window.statusBar();
    bar->setSizeGripEnabled(false);
    bar->addWidget(controls.hintLabel, 1);
    bar->addPermanentWidget(controls.zoomBox);
    bar->addPermanentWidget(controls.screenToggle);
    bar->addPermanentWidget(controls.prepareButton);
    bar->addPermanentWidget(about);

    auto* panel = new PreparationPanel;
    controls.preparationPanel = panel;
    auto* dock = new QDockWidget(QStringLiteral("Подготовка"), &window);
    controls.preparationDock = dock;
    dock->setObjectName(QStringLiteral("PreparationDock"));
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    dock->setAllowedAreas(Qt::RightDockWidgetArea);
    // The panel scrolls rather than make the window taller than the fixed client area.
    auto* panelScroll = new QScrollArea;
    panelScroll->setObjectName(QStringLiteral("PreparationScroll"));
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->setFocusPolicy(Qt::NoFocus);
    panelScroll->setWidgetResizable(true);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll->setWidget(panel);
    dock->setWidget(panelScroll);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    // Measured in the window's font, which the panel has only now.
    panelScroll->setMinimumWidth(panel->sizeHint().width() +
                                 panelScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    dock->hide();
}

void arrangeTabOrder(const MainWindowLayout& controls) {
    const PreparationPanel& panel = *controls.preparationPanel;
    const QList<QWidget*> order = {controls.openButton,
                                   controls.saveButton,
                                   controls.helpButton,
                                   controls.helpCloseButton,
                                   controls.helpText,
                                   controls.okButton,
                                   controls.cancelButton,
                                   controls.addressEdit,
                                   controls.standardScreenBox,
                                   controls.borderButtons->button(0),
                                   controls.borderButtons->button(1),
                                   controls.pictureProgramBox,
                                   controls.autostartBox,
                                   controls.compressLinesBox,
                                   controls.machineBox,
                                   controls.zoomBox,
                                   controls.screenToggle,
                                   controls.prepareButton,
                                   controls.aboutButton,
                                   panel.backgroundBox,
                                   panel.sizeBox,
                                   panel.evenLightBox,
                                   panel.levelsBox,
                                   panel.brightnessSlider,
                                   panel.contrastSlider,
                                   panel.gammaSlider,
                                   panel.sharpenSlider,
                                   panel.methodBox,
                                   panel.thresholdSlider,
                                   panel.invertBox,
                                   panel.fontButton,
                                   panel.glyphsBox,
                                   panel.glyphThresholdSlider,
                                   panel.autoButton};
    for (qsizetype index = 1; index < order.size(); ++index) {
        QWidget::setTabOrder(order[index - 1], order[index]);
    }
}

}  // namespace

MainWindowLayout::MainWindowLayout(QMainWindow& window) {
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowIcon(QIcon(QStringLiteral(":/mikropic.svg")));
    window.setFont(windowFont());

    centralArea = new QWidget(&window);
    centralArea->setObjectName(QStringLiteral("CentralArea"));
    auto* besideEachOther = new QHBoxLayout(centralArea);
    besideEachOther->setContentsMargins(0, 0, 0, 0);
    besideEachOther->setSpacing(0);
    scrollArea = new QScrollArea(centralArea);
    scrollArea->setObjectName(QStringLiteral("ScrollBox"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    clientArea = new QWidget;
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    scrollArea->setWidget(clientArea);
    besideEachOther->addWidget(scrollArea, 1);
    window.setCentralWidget(centralArea);

    createMainArea(*this);
    createHelpPanel(*this);
    createOptionsPanel(*this);
    updateScrollExtent();
    openFileDialog = createOpenFileDialog(window);
    createScreenView(*this, window);
    arrangeTabOrder(*this);
    window.move(kWindowPosition);
    // The fixed client area keeps its size; the Mikrosha view's bar lies below it.
    window.resize(kClientSize + QSize(0, window.statusBar()->sizeHint().height()));
}

QSize MainWindowLayout::wantedClientSize(QSize viewSize) const {
    const QRect view(pictureView->pos(), viewSize);
    const QRect controls = view.united(helpPanel->geometry()).united(helpButton->geometry());
    return QSize(controls.right() + 1, controls.bottom() + 1).expandedTo(kClientSize);
}

void MainWindowLayout::fitSaveButtonToCaption() const {
    const QFontMetrics metrics = saveButton->fontMetrics();
    const int longer = metrics.horizontalAdvance(saveButton->text()) - metrics.horizontalAdvance(kSaveButtonDesignText);
    const int shift = std::max(0, longer);
    saveButton->resize(kSaveButtonWidth + shift, saveButton->height());
    sizeCaption->move(kSizeCaptionLeft + shift, sizeCaption->y());
    sizeLabel->move(kSizeLabelLeft + shift, sizeLabel->y());
    helpButton->move(std::max(kHelpButtonLeft, sizeLabel->geometry().right() + 1 + kHelpButtonGap), helpButton->y());
}

// Sets the smallest client area that still reaches every control. QRect's right() and bottom()
// name the last pixel inside, hence the + 1: at the start the help panel ends at 160 + 297 - 1 =
// 456 and 56 + 233 - 1 = 288, giving 457 × 289, which fits the 465 × 300 client area. A label
// resized to 640 × 400 at (8, 40) would give 648 × 440. The extent does not follow the label by
// itself, so call this again whenever its size changes. Hidden panels count too, so opening one
// does not alter the extent.
void MainWindowLayout::updateScrollExtent() const {
    // The help panel covers the options panel, and the two panels and "?" bound the rest of the controls.
    const QRect controls = pictureView->geometry().united(helpPanel->geometry()).united(helpButton->geometry());
    clientArea->setMinimumSize(controls.right() + 1, controls.bottom() + 1);
}

}  // namespace mikropic
