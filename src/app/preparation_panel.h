#pragma once

#include <QWidget>

#include "app/mikrosha_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace mikropic {

// The "Подготовка" panel: how the picture is sized, toned, sharpened and turned black and white before it is
// saved. Every change of a control is announced once by changed().
class PreparationPanel : public QWidget {
    Q_OBJECT

  public:
    explicit PreparationPanel(QWidget* parent = nullptr);

    PreparationChoice choice() const;
    // Shows the choice in the controls, announcing it once.
    void setChoice(const PreparationChoice& choice);

    QComboBox* SizeBox;
    QCheckBox* EvenLightBox;
    QCheckBox* LevelsBox;
    QSlider* BrightnessSlider;
    QLabel* BrightnessValue;
    QSlider* ContrastSlider;
    QLabel* ContrastValue;
    QSlider* GammaSlider;
    QLabel* GammaValue;
    QSlider* SharpenSlider;
    QLabel* SharpenValue;
    QComboBox* MethodBox;
    QSlider* ThresholdSlider;
    QLabel* ThresholdValue;
    QCheckBox* InvertBox;
    // The automatic choice for the opened picture; the window makes it and shows it with setChoice.
    QPushButton* AutoButton;

  signals:
    void changed();

  private:
    void showValues();

    bool m_settingChoice = false;
};

}  // namespace mikropic
