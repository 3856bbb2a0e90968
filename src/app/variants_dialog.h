#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "glyphs/machine_font.h"
#include "preparation/transparency.h"
#include "settings/convert_settings.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace mikropic {

// "Варианты": the six variants of the open picture (VariantsFor) side by side, each as the Mikrosha shows it below
// its options in the command line's words; a click on one announces its settings by chosen(). The screens are drawn
// off the interface thread; a new request stops the one before, whose screens are never shown.
class VariantsDialog : public QDialog {
    Q_OBJECT

  public:
    struct Request {
        // The picture as the variants convert it (a JPEG read reduced for their resize).
        QImage picture;
        // The window's settings, whose preparation the variants replace.
        ConvertSettings settings;
        // The font whose glyphs settings.allGlyphs asks for.
        std::shared_ptr<const MachineFont> font;
        // What the loader saw of the picture's transparency, for the automatic choice.
        Transparency transparency;
    };

    explicit VariantsDialog(QWidget* parent = nullptr);
    ~VariantsDialog() override;

    // Draws the variants of the request, replacing those shown once they are drawn.
    void showVariants(Request request);

    // What is shown, once drawn: each variant's screen, its view (the button a click chooses it by) and the settings
    // it was made with, the automatic choice's as chosen, which the controls can show.
    const std::vector<QImage>& screens() const { return m_screens; }
    QPushButton* view(int index) const { return m_views[static_cast<std::size_t>(index)]; }
    const std::vector<ConvertSettings>& chosenSettings() const { return m_chosen; }

  signals:
    // The variants of the newest request are shown, or the reason there are none is.
    void drawn();
    void chosen(const ConvertSettings& settings);

  private:
    struct Drawing {
        std::vector<QImage> screens;
        std::vector<QString> labels;
        std::vector<ConvertSettings> chosen;
        QString failure;
    };
    static Drawing draw(const Request& request, std::stop_token stop);
    void showDrawing(quint64 number, const Drawing& drawing);
    // Puts `across` screens in a row, each below its label.
    void arrange(int across);
    // Sizes the dialog to show the screens whole, as many across as its screen has room for, and keeps it there.
    void fitOnScreen();

    QWidget* m_content;
    QGridLayout* m_grid;
    QLabel* m_failure;
    QScrollArea* m_scroll;
    std::vector<QLabel*> m_labels;
    std::vector<QPushButton*> m_views;
    std::vector<QImage> m_screens;
    std::vector<ConvertSettings> m_chosen;
    quint64 m_request = 0;
    int m_margin = 0;
    // The size fitOnScreen last gave the dialog.
    QSize m_fittedSize;
    // Last, so that it is stopped and joined before anything it reports to goes.
    std::jthread m_drawing;
};

}  // namespace mikropic
