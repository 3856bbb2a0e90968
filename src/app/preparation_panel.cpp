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

QComboBox* choiceBox(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

QSlider* slider(const char* name, int lowest, int highest, int start, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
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

QHBoxLayout* sliderRow(QSlider* slider, QLabel* value) {
    auto* row = new QHBoxLayout;
    row->addWidget(slider, 1);
    row->addWidget(value);
    return row;
}

QString fraction(int value, int steps, int digits) {
    return QString::number(static_cast<double>(value) / steps, 'f', digits);
}

// How many lines the command line is shown in; a longer one scrolls.
constexpr int kCommandLines = 4;

// The background control's items.
enum BackgroundItem { WhiteBackground, BlackBackground, OtherBackground };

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

PreparationPanel::PreparationPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreparationPanel"));
    const PreparationChoice untouched;
    // The items follow the order of SizeChoice and MethodChoice.
    SizeBox = choiceBox(
        "SizeBox", {QStringLiteral("как есть"), QStringLiteral("вписать в экран"), QStringLiteral("заполнить экран")},
        this);
    EvenLightBox = new QCheckBox(QStringLiteral("выровнять свет (текст на бумаге)"), this);
    EvenLightBox->setObjectName(QStringLiteral("EvenLightBox"));
    LevelsBox = new QCheckBox(QStringLiteral("автоуровни"), this);
    LevelsBox->setObjectName(QStringLiteral("LevelsBox"));
    BrightnessSlider = slider("BrightnessSlider", -kToneRange, kToneRange, untouched.brightness, this);
    BrightnessValue = valueLabel("BrightnessValue", this);
    ContrastSlider = slider("ContrastSlider", -kToneRange, kToneRange, untouched.contrast, this);
    ContrastValue = valueLabel("ContrastValue", this);
    GammaSlider = slider("GammaSlider", static_cast<int>(kLowestGamma * kGammaSteps),
                         static_cast<int>(kHighestGamma * kGammaSteps), untouched.gamma, this);
    GammaValue = valueLabel("GammaValue", this);
    SharpenSlider =
        slider("SharpenSlider", 0, static_cast<int>(kLargestSharpen * kSharpenSteps), untouched.sharpen, this);
    SharpenValue = valueLabel("SharpenValue", this);
    MethodBox =
        choiceBox("MethodBox",
                  {QStringLiteral("как есть — только черный"), QStringLiteral("порог"), QStringLiteral("Аткинсон"),
                   QStringLiteral("Флойд–Стейнберг"), QStringLiteral("упорядоченный"), QStringLiteral("поиск")},
                  this);
    ThresholdSlider = slider("ThresholdSlider", 0, kLargestThreshold, untouched.threshold, this);
    ThresholdValue = valueLabel("ThresholdValue", this);
    InvertBox = new QCheckBox(QStringLiteral("инвертировать"), this);
    InvertBox->setObjectName(QStringLiteral("InvertBox"));
    AutoButton = new QPushButton(QStringLiteral("Авто"), this);
    AutoButton->setObjectName(QStringLiteral("AutoButton"));
    VariantsButton = new QPushButton(QStringLiteral("Варианты"), this);
    VariantsButton->setObjectName(QStringLiteral("VariantsButton"));
    BackgroundBox = choiceBox("BackgroundBox",
                              {QStringLiteral("белый"), QStringLiteral("черный"), QStringLiteral("другой…")}, this);
    FontButton = new QPushButton(QStringLiteral("Файл шрифта…"), this);
    FontButton->setObjectName(QStringLiteral("FontButton"));
    FontLabel = new QLabel(QStringLiteral("не выбран"), this);
    FontLabel->setObjectName(QStringLiteral("FontLabel"));
    FontLabel->setWordWrap(true);
    GlyphsBox = new QCheckBox(QStringLiteral("Все символы шрифта"), this);
    GlyphsBox->setObjectName(QStringLiteral("GlyphsBox"));
    GlyphsBox->setEnabled(false);
    ToldChoiceLabel = new QLabel(this);
    ToldChoiceLabel->setObjectName(QStringLiteral("ToldChoiceLabel"));
    ToldChoiceLabel->setWordWrap(true);
    ToldChoiceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ToldChoiceLabel->hide();
    CommandEdit = new QPlainTextEdit(this);
    CommandEdit->setObjectName(QStringLiteral("CommandEdit"));
    CommandEdit->setReadOnly(true);
    CommandEdit->setTabChangesFocus(true);
    // Paths are long and hold no blanks: the line wraps anywhere, shown whole in a few lines.
    CommandEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    CommandEdit->setFixedHeight(
        CommandEdit->fontMetrics().lineSpacing() * kCommandLines +
        2 * (CommandEdit->frameWidth() + static_cast<int>(CommandEdit->document()->documentMargin())));
    CopyCommandButton = new QPushButton(QStringLiteral("Копировать"), this);
    CopyCommandButton->setObjectName(QStringLiteral("CopyCommandButton"));
    m_colourDialog = [this](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, this, QStringLiteral("Фон"));
        return chosen.isValid() ? std::optional(chosen) : std::nullopt;
    };

    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Фон:"), BackgroundBox);
    form->addRow(QStringLiteral("Размер:"), SizeBox);
    form->addRow(QString(), EvenLightBox);
    form->addRow(QString(), LevelsBox);
    form->addRow(QStringLiteral("Яркость:"), sliderRow(BrightnessSlider, BrightnessValue));
    form->addRow(QStringLiteral("Контраст:"), sliderRow(ContrastSlider, ContrastValue));
    form->addRow(QStringLiteral("Гамма:"), sliderRow(GammaSlider, GammaValue));
    form->addRow(QStringLiteral("Резкость:"), sliderRow(SharpenSlider, SharpenValue));
    form->addRow(QStringLiteral("Способ:"), MethodBox);
    form->addRow(QStringLiteral("Порог:"), sliderRow(ThresholdSlider, ThresholdValue));
    form->addRow(QString(), InvertBox);
    form->addRow(QStringLiteral("Шрифт:"), FontButton);
    form->addRow(QString(), FontLabel);
    form->addRow(QString(), GlyphsBox);
    auto* choosers = new QHBoxLayout;
    choosers->addWidget(AutoButton);
    choosers->addWidget(VariantsButton);
    form->addRow(QString(), choosers);
    form->addRow(QString(), ToldChoiceLabel);
    form->addRow(QStringLiteral("Команда:"), CommandEdit);
    form->addRow(QString(), CopyCommandButton);
    showValues();

    const auto announce = [this] {
        showValues();
        if (!m_settingChoice) {
            emit changed();
        }
    };
    connect(SizeBox, &QComboBox::currentIndexChanged, this, announce);
    connect(MethodBox, &QComboBox::currentIndexChanged, this, announce);
    for (QSlider* each : {BrightnessSlider, ContrastSlider, GammaSlider, SharpenSlider, ThresholdSlider}) {
        connect(each, &QSlider::valueChanged, this, announce);
    }
    for (QCheckBox* each : {EvenLightBox, LevelsBox, InvertBox, GlyphsBox}) {
        connect(each, &QCheckBox::toggled, this, announce);
    }
    connect(CopyCommandButton, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(CommandEdit->toPlainText()); });
    // activated, not currentIndexChanged: choosing "другой…" again asks for another colour.
    connect(BackgroundBox, &QComboBox::activated, this, &PreparationPanel::backgroundChosen);
}

void PreparationPanel::setColourDialog(ColourDialog dialog) {
    m_colourDialog = std::move(dialog);
}

void PreparationPanel::setBackground(Colour colour) {
    m_background = colour & kWhite;
    showBackground();
}

void PreparationPanel::backgroundChosen(int item) {
    Colour chosen = m_background;
    if (item == WhiteBackground) {
        chosen = kWhite;
    } else if (item == BlackBackground) {
        chosen = kBlack;
    } else if (const std::optional<QColor> colour = m_colourDialog(colourOf(m_background))) {
        chosen = static_cast<Colour>(colour->rgb()) & kWhite;
    }
    const bool changedColour = chosen != m_background;
    setBackground(chosen);
    if (changedColour) {
        emit backgroundChanged();
    }
}

void PreparationPanel::showBackground() {
    const bool other = m_background != kWhite && m_background != kBlack;
    BackgroundBox->setItemIcon(OtherBackground, other ? swatch(m_background, *BackgroundBox) : QIcon());
    BackgroundBox->setItemData(OtherBackground, other ? colourOf(m_background).name() : QString(), Qt::ToolTipRole);
    BackgroundBox->setCurrentIndex(other                    ? OtherBackground
                                   : m_background == kWhite ? WhiteBackground
                                                            : BlackBackground);
}

void PreparationPanel::showFont(const QString& text, const QString& fullText, bool valid) {
    FontLabel->setText(text);
    FontLabel->setToolTip(fullText);
    const bool wasInForce = choice().allGlyphs;
    GlyphsBox->setEnabled(valid);
    if (choice().allGlyphs != wasInForce) {
        emit changed();
    }
}

void PreparationPanel::showToldChoice(const QString& text) {
    ToldChoiceLabel->setText(text);
    ToldChoiceLabel->setHidden(text.isEmpty());
}

void PreparationPanel::showCommandLine(const QString& text) {
    CommandEdit->setPlainText(text);
}

PreparationChoice PreparationPanel::choice() const {
    return {.size = static_cast<SizeChoice>(SizeBox->currentIndex()),
            .method = static_cast<MethodChoice>(MethodBox->currentIndex()),
            .threshold = ThresholdSlider->value(),
            .invert = InvertBox->isChecked(),
            .evenLight = EvenLightBox->isChecked(),
            .autoLevels = LevelsBox->isChecked(),
            .brightness = BrightnessSlider->value(),
            .contrast = ContrastSlider->value(),
            .gamma = GammaSlider->value(),
            .sharpen = SharpenSlider->value(),
            .allGlyphs = GlyphsBox->isChecked() && GlyphsBox->isEnabled()};
}

void PreparationPanel::setChoice(const PreparationChoice& choice) {
    m_settingChoice = true;
    SizeBox->setCurrentIndex(static_cast<int>(choice.size));
    MethodBox->setCurrentIndex(static_cast<int>(choice.method));
    ThresholdSlider->setValue(choice.threshold);
    InvertBox->setChecked(choice.invert);
    EvenLightBox->setChecked(choice.evenLight);
    LevelsBox->setChecked(choice.autoLevels);
    BrightnessSlider->setValue(choice.brightness);
    ContrastSlider->setValue(choice.contrast);
    GammaSlider->setValue(choice.gamma);
    SharpenSlider->setValue(choice.sharpen);
    GlyphsBox->setChecked(choice.allGlyphs);
    m_settingChoice = false;
    showValues();
    emit changed();
}

void PreparationPanel::showValues() {
    BrightnessValue->setText(QString::number(BrightnessSlider->value()));
    ContrastValue->setText(QString::number(ContrastSlider->value()));
    GammaValue->setText(fraction(GammaSlider->value(), kGammaSteps, 2));
    SharpenValue->setText(fraction(SharpenSlider->value(), kSharpenSteps, 1));
    ThresholdValue->setText(QString::number(ThresholdSlider->value()));
    const bool threshold = MethodBox->currentIndex() == static_cast<int>(MethodChoice::Threshold);
    ThresholdSlider->setEnabled(threshold);
    ThresholdValue->setEnabled(threshold);
}

}  // namespace mikropic
