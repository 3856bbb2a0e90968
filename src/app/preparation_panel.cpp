#include "app/preparation_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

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
    MethodBox = choiceBox(
        "MethodBox",
        {QStringLiteral("как есть — только черный"), QStringLiteral("порог"), QStringLiteral("Аткинсон"),
         QStringLiteral("Флойд–Стейнберг"), QStringLiteral("упорядоченный"), QStringLiteral("поиск (лучший)")},
        this);
    ThresholdSlider = slider("ThresholdSlider", 0, kLargestThreshold, untouched.threshold, this);
    ThresholdValue = valueLabel("ThresholdValue", this);
    InvertBox = new QCheckBox(QStringLiteral("инвертировать"), this);
    InvertBox->setObjectName(QStringLiteral("InvertBox"));
    AutoButton = new QPushButton(QStringLiteral("Авто"), this);
    AutoButton->setObjectName(QStringLiteral("AutoButton"));

    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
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
    form->addRow(QString(), AutoButton);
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
    for (QCheckBox* each : {EvenLightBox, LevelsBox, InvertBox}) {
        connect(each, &QCheckBox::toggled, this, announce);
    }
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
            .sharpen = SharpenSlider->value()};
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
