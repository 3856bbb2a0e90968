#pragma once

#include <QWidget>

#include "app/mikrosha_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace mikropic {

// The "Подготовка" panel: how the picture is sized and turned black and white before it is saved. Every change
// of a control is announced once by changed().
class PreparationPanel : public QWidget {
    Q_OBJECT

  public:
    explicit PreparationPanel(QWidget* parent = nullptr);

    PreparationChoice choice() const;
    // Shows the choice in the controls, announcing it once.
    void setChoice(const PreparationChoice& choice);

    QComboBox* SizeBox;
    QComboBox* MethodBox;
    QSlider* ThresholdSlider;
    QLabel* ThresholdValue;
    QCheckBox* InvertBox;

  signals:
    void changed();

  private:
    void showThreshold();

    bool m_settingChoice = false;
};

}  // namespace mikropic
