/*
 * Builds the controls for preparing a picture and turns their state into a PreparationChoice and
 * back. The controls themselves hold that state: choice() reads them afresh, setChoice() writes
 * them, and showValues() renews the numbers and disables the sliders that do not apply. One shared
 * handler hears the preparation controls and emits changed(), which m_settingChoice holds back
 * while setChoice() writes them one after another. The background goes its own way: it lives in
 * m_background, the combo box only displays it, and a user's new choice is announced by
 * backgroundChanged().
 */
#include "app/preparation_panel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextDocument>

namespace mikropic {

namespace {

// The position of an item is its meaning: the callers' enums are cast to and from currentIndex(),
// so items and enumerators must keep the same order.
QComboBox* choiceBox(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

QSlider* slider(const char* name, int lowest, int highest, int start, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    // The range must come before the value, since a slider clamps to the range it has: within Qt's
    // initial 0..99 the gamma's start of 100 would become 99.
    slider->setRange(lowest, highest);
    slider->setValue(start);
    return slider;
}

// Every value label is wide enough for the widest value of any slider whatever the font, so that no slider jumps
// as its number changes and all of them end in line.
QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("−000")));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The stretch of 1 gives the slider all the spare width, while the label keeps its own. The row
// has no parent yet; the form takes ownership in addRow().
QHBoxLayout* sliderRow(QSlider* slider, QLabel* value) {
    auto* row = new QHBoxLayout;
    row->addWidget(slider, 1);
    row->addWidget(value);
    return row;
}

// Shows a slider's whole number as the quantity it counts: 125 with 100 steps and 2 digits gives
// "1.25". Without the cast the integer division would leave 1.
QString fraction(int value, int steps, int digits) {
    return QString::number(static_cast<double>(value) / steps, 'f', digits);
}

// How many lines the command line is shown in; a longer one scrolls.
constexpr int kCommandLines = 4;

// The background control's items.
enum BackgroundItem { WhiteBackground, BlackBackground, OtherBackground };

// fromRgb() ignores the alpha byte and makes an opaque colour, so a Colour needs no alpha of its
// own to be visible.
QColor colourOf(Colour colour) {
    return QColor::fromRgb(static_cast<QRgb>(colour));
}

// A swatch of the colour as large as the box's icons.
QIcon swatch(Colour colour, const QComboBox& box) {
    QPixmap pixmap(box.iconSize());
    pixmap.fill(colourOf(colour));
    return QIcon(pixmap);
}

}  // namespace

// The order matters: showValues() reads the controls, so they must all exist by then, and the
// signals are connected last, so that setting the starting values does not run the handler.
PreparationPanel::PreparationPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreparationPanel"));
    // The sliders start from a default choice; the combo boxes start at item 0, which is likewise
    // the default AsItIs and OnlyBlack.
    const PreparationChoice untouched;
    // The items follow the order of SizeChoice and MethodChoice.
    sizeBox = choiceBox(
        "SizeBox", {QStringLiteral("как есть"), QStringLiteral("вписать в экран"), QStringLiteral("заполнить экран")},
        this);
    evenLightBox = new QCheckBox(QStringLiteral("выровнять свет (текст на бумаге)"), this);
    evenLightBox->setObjectName(QStringLiteral("EvenLightBox"));
    levelsBox = new QCheckBox(QStringLiteral("автоуровни"), this);
    levelsBox->setObjectName(QStringLiteral("LevelsBox"));
    brightnessSlider = slider("BrightnessSlider", -kToneRange, kToneRange, untouched.brightness, this);
    brightnessValue = valueLabel("BrightnessValue", this);
    contrastSlider = slider("ContrastSlider", -kToneRange, kToneRange, untouched.contrast, this);
    contrastValue = valueLabel("ContrastValue", this);
    // The gamma's bounds are scaled to slider steps, so a bound of 0.5 would become 50. The cast
    // cuts off any part of a step.
    gammaSlider = slider("GammaSlider", static_cast<int>(kLowestGamma * kGammaSteps),
                         static_cast<int>(kHighestGamma * kGammaSteps), untouched.gamma, this);
    gammaValue = valueLabel("GammaValue", this);
    sharpenSlider =
        slider("SharpenSlider", 0, static_cast<int>(kLargestSharpen * kSharpenSteps), untouched.sharpen, this);
    sharpenValue = valueLabel("SharpenValue", this);
    methodBox =
        choiceBox("MethodBox",
                  {QStringLiteral("как есть — только черный"), QStringLiteral("порог"), QStringLiteral("Аткинсон"),
                   QStringLiteral("Флойд–Стейнберг"), QStringLiteral("упорядоченный"), QStringLiteral("поиск")},
                  this);
    thresholdSlider = slider("ThresholdSlider", 0, kLargestThreshold, untouched.threshold, this);
    thresholdValue = valueLabel("ThresholdValue", this);
    invertBox = new QCheckBox(QStringLiteral("инвертировать"), this);
    invertBox->setObjectName(QStringLiteral("InvertBox"));
    autoButton = new QPushButton(QStringLiteral("Авто"), this);
    autoButton->setObjectName(QStringLiteral("AutoButton"));
    variantsButton = new QPushButton(QStringLiteral("Варианты"), this);
    variantsButton->setObjectName(QStringLiteral("VariantsButton"));
    backgroundBox = choiceBox("BackgroundBox",
                              {QStringLiteral("белый"), QStringLiteral("черный"), QStringLiteral("другой…")}, this);
    fontButton = new QPushButton(QStringLiteral("Файл шрифта…"), this);
    fontButton->setObjectName(QStringLiteral("FontButton"));
    fontLabel = new QLabel(QStringLiteral("не выбран"), this);
    fontLabel->setObjectName(QStringLiteral("FontLabel"));
    fontLabel->setWordWrap(true);
    glyphsBox = new QCheckBox(QStringLiteral("Все символы шрифта"), this);
    glyphsBox->setObjectName(QStringLiteral("GlyphsBox"));
    // Disabled until showFont() reports a valid font; choice() ignores the tick while the box is
    // disabled.
    glyphsBox->setEnabled(false);
    glyphThresholdSlider = slider("GlyphThresholdSlider", 0, kLargestGlyphThreshold, untouched.glyphThreshold, this);
    glyphThresholdValue = valueLabel("GlyphThresholdValue", this);
    toldChoiceLabel = new QLabel(this);
    toldChoiceLabel->setObjectName(QStringLiteral("ToldChoiceLabel"));
    toldChoiceLabel->setWordWrap(true);
    toldChoiceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    toldChoiceLabel->hide();
    commandEdit = new QPlainTextEdit(this);
    commandEdit->setObjectName(QStringLiteral("CommandEdit"));
    commandEdit->setReadOnly(true);
    commandEdit->setTabChangesFocus(true);
    // Paths are long and hold no blanks: the line wraps anywhere, shown whole in a few lines.
    commandEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The height is the text lines plus the frame and the document margin, each at top and bottom.
    // With a line spacing of 16, a frame of 1 and a margin of 4 that is 16 * 4 + 2 * (1 + 4) = 74
    // pixels.
    commandEdit->setFixedHeight(
        commandEdit->fontMetrics().lineSpacing() * kCommandLines +
        2 * (commandEdit->frameWidth() + static_cast<int>(commandEdit->document()->documentMargin())));
    copyCommandButton = new QPushButton(QStringLiteral("Копировать"), this);
    copyCommandButton->setObjectName(QStringLiteral("CopyCommandButton"));
    // A cancelled QColorDialog returns an invalid colour, which becomes nullopt here, as
    // ColourDialog promises.
    m_colourDialog = [this](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, this, QStringLiteral("Фон"));
        return chosen.isValid() ? std::optional(chosen) : std::nullopt;
    };

    auto* form = new QFormLayout(this);
    // Some styles keep the fields at their preferred size; this policy lets the sliders and boxes
    // use the panel's width under any style.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Фон:"), backgroundBox);
    form->addRow(QStringLiteral("Размер:"), sizeBox);
    form->addRow(QString(), evenLightBox);
    form->addRow(QString(), levelsBox);
    form->addRow(QStringLiteral("Яркость:"), sliderRow(brightnessSlider, brightnessValue));
    form->addRow(QStringLiteral("Контраст:"), sliderRow(contrastSlider, contrastValue));
    form->addRow(QStringLiteral("Гамма:"), sliderRow(gammaSlider, gammaValue));
    form->addRow(QStringLiteral("Резкость:"), sliderRow(sharpenSlider, sharpenValue));
    form->addRow(QStringLiteral("Способ:"), methodBox);
    form->addRow(QStringLiteral("Порог:"), sliderRow(thresholdSlider, thresholdValue));
    form->addRow(QString(), invertBox);
    form->addRow(QStringLiteral("Шрифт:"), fontButton);
    form->addRow(QString(), fontLabel);
    form->addRow(QString(), glyphsBox);
    form->addRow(QStringLiteral("Порог символов:"), sliderRow(glyphThresholdSlider, glyphThresholdValue));
    auto* choosers = new QHBoxLayout;
    choosers->addWidget(autoButton);
    choosers->addWidget(variantsButton);
    form->addRow(QString(), choosers);
    form->addRow(QString(), toldChoiceLabel);
    form->addRow(QStringLiteral("Команда:"), commandEdit);
    form->addRow(QString(), copyCommandButton);
    showValues();

    // The labels are renewed even while setChoice() is writing; only the signal is held back. The
    // lambda takes no arguments, so it serves index, value and tick signals alike.
    const auto announce = [this] {
        showValues();
        if (!m_settingChoice) {
            emit changed();
        }
    };
    connect(sizeBox, &QComboBox::currentIndexChanged, this, announce);
    connect(methodBox, &QComboBox::currentIndexChanged, this, announce);
    // valueChanged comes at each step of a drag and also from setValue() in code, but not when the
    // value stays the same.
    for (QSlider* each :
         {brightnessSlider, contrastSlider, gammaSlider, sharpenSlider, thresholdSlider, glyphThresholdSlider}) {
        connect(each, &QSlider::valueChanged, this, announce);
    }
    for (QCheckBox* each : {evenLightBox, levelsBox, invertBox, glyphsBox}) {
        connect(each, &QCheckBox::toggled, this, announce);
    }
    // The wrapping is only visual, so the copied text has no line breaks where the box wraps it.
    connect(copyCommandButton, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(commandEdit->toPlainText()); });
    // activated, not currentIndexChanged: choosing "другой…" again asks for another colour.
    connect(backgroundBox, &QComboBox::activated, this, &PreparationPanel::backgroundChosen);
}

// The function must not be empty: backgroundChosen() calls it without a check.
void PreparationPanel::setColourDialog(ColourDialog dialog) {
    m_colourDialog = std::move(dialog);
}

// Only the bits of kWhite are kept, so that a colour arriving with an alpha byte can still equal
// kWhite or kBlack. Nothing is announced, because the box is heard through activated, which
// setCurrentIndex() does not emit.
void PreparationPanel::setBackground(Colour colour) {
    m_background = colour & kWhite;
    showBackground();
}

// Starts from the present background, so a cancelled dialog leaves it as it was. setBackground()
// runs even then, to move the box back: with white in force, a cancel returns it from "другой…" to
// "белый".
void PreparationPanel::backgroundChosen(int item) {
    Colour chosen = m_background;
    if (item == WhiteBackground) {
        chosen = kWhite;
    } else if (item == BlackBackground) {
        chosen = kBlack;
    } else if (const std::optional<QColor> colour = m_colourDialog(colourOf(m_background))) {
        // rgb() carries the alpha in its top byte; the mask brings the value to the form
        // m_background has, so that the comparison below is fair.
        chosen = static_cast<Colour>(colour->rgb()) & kWhite;
    }
    // Compared before setBackground() overwrites m_background; choosing the colour already in
    // force announces nothing.
    const bool changedColour = chosen != m_background;
    setBackground(chosen);
    if (changedColour) {
        emit backgroundChanged();
    }
}

// The item follows the colour and not the way it was chosen: black picked in the dialog shows as
// "черный". The swatch and the tooltip with the colour's name are cleared for white and black, so
// that no earlier colour lingers on the third item.
void PreparationPanel::showBackground() {
    const bool other = m_background != kWhite && m_background != kBlack;
    backgroundBox->setItemIcon(OtherBackground, other ? swatch(m_background, *backgroundBox) : QIcon());
    backgroundBox->setItemData(OtherBackground, other ? colourOf(m_background).name() : QString(), Qt::ToolTipRole);
    backgroundBox->setCurrentIndex(other                    ? OtherBackground
                                   : m_background == kWhite ? WhiteBackground
                                                            : BlackBackground);
}

// Enabling or disabling the box emits no toggled, yet it can change choice().allGlyphs, so the
// value is compared before and after. With the box ticked, losing a valid font turns true into
// false and emits changed() once; with it unticked nothing is emitted. The tick itself stays and
// counts again with the next valid font.
void PreparationPanel::showFont(const QString& text, const QString& fullText, bool valid) {
    fontLabel->setText(text);
    fontLabel->setToolTip(fullText);
    const bool wasInForce = choice().allGlyphs;
    glyphsBox->setEnabled(valid);
    showValues();
    if (choice().allGlyphs != wasInForce) {
        emit changed();
    }
}

void PreparationPanel::showToldChoice(const QString& text) {
    toldChoiceLabel->setText(text);
    toldChoiceLabel->setHidden(text.isEmpty());
}

void PreparationPanel::showCommandLine(const QString& text) {
    commandEdit->setPlainText(text);
}

// allGlyphs needs both the tick and an enabled box. isEnabled() is also false while a parent
// widget is disabled, so the tick does not count then either.
PreparationChoice PreparationPanel::choice() const {
    return {.size = static_cast<SizeChoice>(sizeBox->currentIndex()),
            .method = static_cast<MethodChoice>(methodBox->currentIndex()),
            .threshold = thresholdSlider->value(),
            .invert = invertBox->isChecked(),
            .evenLight = evenLightBox->isChecked(),
            .autoLevels = levelsBox->isChecked(),
            .brightness = brightnessSlider->value(),
            .contrast = contrastSlider->value(),
            .gamma = gammaSlider->value(),
            .sharpen = sharpenSlider->value(),
            .allGlyphs = glyphsBox->isChecked() && glyphsBox->isEnabled(),
            .glyphThreshold = glyphThresholdSlider->value()};
}

// Each control written here may call the handler, so the flag silences them and one changed()
// follows at the end, even if nothing differed. Sliders clamp values outside their range, so
// choice() may then return other numbers than were passed. The glyph tick is set even while its
// box is disabled and waits there for a valid font.
void PreparationPanel::setChoice(const PreparationChoice& choice) {
    m_settingChoice = true;
    sizeBox->setCurrentIndex(static_cast<int>(choice.size));
    methodBox->setCurrentIndex(static_cast<int>(choice.method));
    thresholdSlider->setValue(choice.threshold);
    invertBox->setChecked(choice.invert);
    evenLightBox->setChecked(choice.evenLight);
    levelsBox->setChecked(choice.autoLevels);
    brightnessSlider->setValue(choice.brightness);
    contrastSlider->setValue(choice.contrast);
    gammaSlider->setValue(choice.gamma);
    sharpenSlider->setValue(choice.sharpen);
    glyphsBox->setChecked(choice.allGlyphs);
    glyphThresholdSlider->setValue(choice.glyphThreshold);
    // Cleared before the signal, so that a listener that moves a control in reply is announced as
    // usual.
    m_settingChoice = false;
    showValues();
    emit changed();
}

void PreparationPanel::showValues() {
    brightnessValue->setText(QString::number(brightnessSlider->value()));
    contrastValue->setText(QString::number(contrastSlider->value()));
    gammaValue->setText(fraction(gammaSlider->value(), kGammaSteps, 2));
    sharpenValue->setText(fraction(sharpenSlider->value(), kSharpenSteps, 1));
    thresholdValue->setText(QString::number(thresholdSlider->value()));
    // The threshold slider is only disabled for the other methods: it keeps its number, and
    // choice() still returns it.
    const bool threshold = methodBox->currentIndex() == static_cast<int>(MethodChoice::Threshold);
    thresholdSlider->setEnabled(threshold);
    thresholdValue->setEnabled(threshold);
    glyphThresholdValue->setText(QString::number(glyphThresholdSlider->value()));
    // Asks choice() rather than the box, so that a tick without a valid font leaves the glyph
    // threshold disabled.
    const bool glyphs = choice().allGlyphs;
    glyphThresholdSlider->setEnabled(glyphs);
    glyphThresholdValue->setEnabled(glyphs);
}

}  // namespace mikropic
