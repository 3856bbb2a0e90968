#include "app/preparation_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace mikropic {

namespace {

constexpr int kLargestLuminance = 255;

QComboBox* choiceBox(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

}  // namespace

PreparationPanel::PreparationPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreparationPanel"));
    // The items follow the order of SizeChoice and MethodChoice.
    SizeBox = choiceBox("SizeBox", {QStringLiteral("как есть"), QStringLiteral("вписать в экран")}, this);
    MethodBox =
        choiceBox("MethodBox",
                  {QStringLiteral("как есть — только черный"), QStringLiteral("порог"), QStringLiteral("Аткинсон"),
                   QStringLiteral("Флойд–Стейнберг"), QStringLiteral("упорядоченный")},
                  this);
    ThresholdSlider = new QSlider(Qt::Horizontal, this);
    ThresholdSlider->setObjectName(QStringLiteral("ThresholdSlider"));
    ThresholdSlider->setRange(0, kLargestLuminance);
    ThresholdSlider->setValue(kMiddleLuminance);
    ThresholdValue = new QLabel(this);
    ThresholdValue->setObjectName(QStringLiteral("ThresholdValue"));
    // Wide enough for "255" whatever the font, so the slider does not jump as the number changes.
    ThresholdValue->setMinimumWidth(ThresholdValue->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    ThresholdValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InvertBox = new QCheckBox(QStringLiteral("инвертировать"), this);
    InvertBox->setObjectName(QStringLiteral("InvertBox"));

    auto* threshold = new QHBoxLayout;
    threshold->addWidget(ThresholdSlider, 1);
    threshold->addWidget(ThresholdValue);
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Размер:"), SizeBox);
    form->addRow(QStringLiteral("Способ:"), MethodBox);
    form->addRow(QStringLiteral("Порог:"), threshold);
    form->addRow(QString(), InvertBox);
    showThreshold();

    const auto announce = [this] {
        showThreshold();
        if (!m_settingChoice) {
            emit changed();
        }
    };
    connect(SizeBox, &QComboBox::currentIndexChanged, this, announce);
    connect(MethodBox, &QComboBox::currentIndexChanged, this, announce);
    connect(ThresholdSlider, &QSlider::valueChanged, this, announce);
    connect(InvertBox, &QCheckBox::toggled, this, announce);
}

PreparationChoice PreparationPanel::choice() const {
    return {.size = static_cast<SizeChoice>(SizeBox->currentIndex()),
            .method = static_cast<MethodChoice>(MethodBox->currentIndex()),
            .threshold = ThresholdSlider->value(),
            .invert = InvertBox->isChecked()};
}

void PreparationPanel::setChoice(const PreparationChoice& choice) {
    m_settingChoice = true;
    SizeBox->setCurrentIndex(static_cast<int>(choice.size));
    MethodBox->setCurrentIndex(static_cast<int>(choice.method));
    ThresholdSlider->setValue(choice.threshold);
    InvertBox->setChecked(choice.invert);
    m_settingChoice = false;
    showThreshold();
    emit changed();
}

void PreparationPanel::showThreshold() {
    ThresholdValue->setText(QString::number(ThresholdSlider->value()));
    const bool threshold = MethodBox->currentIndex() == static_cast<int>(MethodChoice::Threshold);
    ThresholdSlider->setEnabled(threshold);
    ThresholdValue->setEnabled(threshold);
}

}  // namespace mikropic
