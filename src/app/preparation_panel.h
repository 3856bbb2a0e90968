#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/preparation_choice.h"
#include "core/picture.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace mikropic {

// The "Подготовка" panel: the background under the picture's transparent pixels, how the picture is sized,
// toned, sharpened and turned black and white before it is saved, and the font whose every glyph may take part.
// Every change of a preparation control is announced once by changed(), of the background by
// backgroundChanged().
class PreparationPanel : public QWidget {
    Q_OBJECT

  public:
    // Asks the user for a colour, starting from the current one; nothing when the user cancels.
    using ColourDialog = std::function<std::optional<QColor>(const QColor& current)>;

    explicit PreparationPanel(QWidget* parent = nullptr);

    // Replaces the colour dialog, so that the background can be chosen without a user at the screen.
    void setColourDialog(ColourDialog dialog);

    // The colour that transparent pixels are laid over when the picture is read.
    Colour background() const { return m_background; }
    // Shows the colour in the background control without announcing it.
    void setBackground(Colour colour);

    // The font file's state: the text the panel shows for it (its name, or why it is no font) and whether it is
    // a valid font, which alone makes "Все символы шрифта" available.
    void showFont(const QString& text, const QString& fullText, bool valid);

    // What "Авто" chose, in the command line's words as the automatic choice tells it; an empty text hides it.
    void showToldChoice(const QString& text);
    // The command line that makes the same file, for the user to read and copy.
    void showCommandLine(const QString& text);

    PreparationChoice choice() const;
    // Shows the choice in the controls, announcing it once.
    void setChoice(const PreparationChoice& choice);

    QComboBox* sizeBox;
    QCheckBox* evenLightBox;
    QCheckBox* levelsBox;
    QSlider* brightnessSlider;
    QLabel* brightnessValue;
    QSlider* contrastSlider;
    QLabel* contrastValue;
    QSlider* gammaSlider;
    QLabel* gammaValue;
    QSlider* sharpenSlider;
    QLabel* sharpenValue;
    QComboBox* methodBox;
    QSlider* thresholdSlider;
    QLabel* thresholdValue;
    QCheckBox* invertBox;
    // The items follow BackgroundItem: white, black, a colour of the user's choice.
    QComboBox* backgroundBox;
    QPushButton* fontButton;
    QLabel* fontLabel;
    QCheckBox* glyphsBox;
    // Available while every glyph of the font is in force.
    QSlider* glyphThresholdSlider;
    QLabel* glyphThresholdValue;
    // The automatic choice for the opened picture; the window makes it and shows it with setChoice.
    QPushButton* autoButton;
    // The six variants of the opened picture side by side; the window shows them.
    QPushButton* variantsButton;
    // The automatic choice's words, selectable; hidden until "Авто" has chosen.
    QLabel* toldChoiceLabel;
    // The equivalent command line, read-only and wrapped, and the button that copies it to the clipboard.
    QPlainTextEdit* commandEdit;
    QPushButton* copyCommandButton;

  signals:
    void changed();
    void backgroundChanged();

  private:
    void showValues();
    void backgroundChosen(int item);
    void showBackground();

    bool m_settingChoice = false;
    Colour m_background = kWhite;
    ColourDialog m_colourDialog;
};

}  // namespace mikropic
