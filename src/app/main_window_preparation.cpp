// The preparation panel's choices: remembered, restored, chosen by «Авто» and taken from «Варианты», each through
// the one conversion.
#include "app/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/preparation_panel.h"
#include "app/variants_dialog.h"
#include "conversion/converter.h"
#include "conversion/variants.h"
#include "preparation/auto_preparation.h"

namespace mikropic {

void MainWindow::preparationChanged() {
    PreparationPanel& panel = *m_controls.preparationPanel;
    m_settings.setPreparationChoice(panel.choice(), panel.glyphsBox->isEnabled());
    m_settings.setSaveOptions(saveOptions());
    // The words told are of "Авто"'s choice only while the panel shows it.
    if (m_autoChoice && panel.choice() != *m_autoChoice) {
        m_autoChoice.reset();
        panel.showToldChoice(QString());
    }
    showCommandLine();
    // The border goes with the picture's fit as with the standard screen.
    applyEnablingRules();
    updateHint();
    requestScreen();
}

void MainWindow::restorePreparation() {
    PreparationPanel& panel = *m_controls.preparationPanel;
    // All read before any is shown: each control shown remembers the controls as they then stand.
    const SaveOptions options = m_settings.saveOptions();
    const Colour background = m_settings.background();
    const PreparationChoice choice = m_settings.preparationChoice(panel);
    const QString fontFile = m_settings.fontFile();
    showSaveOptions(options);
    panel.setBackground(background);
    panel.setChoice(choice);
    if (!fontFile.isEmpty()) {
        useFont(fontFile);
    }
}

void MainWindow::showSaveOptions(const SaveOptions& options) {
    m_controls.machineBox->setCurrentIndex(m_controls.machineBox->findData(static_cast<int>(options.machine)));
    m_controls.standardScreenBox->setChecked(options.standardScreen);
    m_controls.autostartBox->setChecked(options.autostart);
    m_controls.compressLinesBox->setChecked(options.compressLines);
    m_controls.borderButtons->button(static_cast<int>(options.border))->setChecked(true);
    // Ticking the standard screen writes its address; one given differs from it.
    if (!options.addressText.empty()) {
        m_controls.addressEdit->setText(QString::fromStdString(options.addressText));
    }
}

void MainWindow::choosePreparationAutomatically() {
    if (!m_picture) {
        return;
    }
    PreparationPanel& panel = *m_controls.preparationPanel;
    // Only the inversion and the glyphs are kept: everything else is the automatic choice's to make.
    const PreparationChoice current = panel.choice();
    const PreparationChoice asked{.invert = current.invert, .allGlyphs = current.allGlyphs};
    // The background first, as the command line's --auto chooses it: the picture is read again on it.
    const std::optional<Colour> background = AutoBackground(m_transparency);
    if (background && *background != panel.background()) {
        panel.setBackground(*background);
        backgroundChanged();
    }
    const ConversionResult chosen = Convert(QImagePicture(pictureToConvert(automaticSettings(asked))),
                                            {.settings = automaticSettings(asked), .transparency = m_transparency});
    PreparationChoice shown = ChoiceFor(chosen.autoChoice->options);
    shown.allGlyphs = asked.allGlyphs;
    panel.setChoice(shown);
    m_autoChoice = panel.choice();
    panel.showToldChoice(QStringLiteral("«Авто»: ") + QString::fromStdString(AutoChoiceWords(*chosen.autoChoice)));
}

ConvertSettings MainWindow::automaticSettings(const PreparationChoice& asked) const {
    ConvertSettings settings = convertSettings();
    settings.preparation = PreparationFor(asked, settings.options);
    settings.autoPreparation = true;
    // The choice is the same for the block characters and the glyphs, and does not depend on the address.
    settings.allGlyphs = false;
    settings.options.addressText.assign(1, '0');
    return settings;
}

void MainWindow::showVariants() {
    if (!m_picture) {
        return;
    }
    if (!m_variantsDialog) {
        m_variantsDialog = new VariantsDialog(this);
        connect(m_variantsDialog, &VariantsDialog::chosen, this,
                [this](const ConvertSettings& settings) { runHandler([&] { takeVariant(settings); }); });
    }
    const ConvertSettings settings = convertSettings();
    // The variants share one resize, for which a JPEG is read reduced as each of them alone would be.
    m_variantsDialog->showVariants({.picture = pictureToConvert(VariantsFor(settings).front().settings),
                                    .settings = settings,
                                    .font = settings.allGlyphs ? m_font : nullptr,
                                    .transparency = m_transparency});
    m_variantsDialog->show();
    m_variantsDialog->raise();
}

void MainWindow::takeVariant(const ConvertSettings& settings) {
    PreparationChoice choice = ChoiceFor(settings.preparation);
    choice.allGlyphs = settings.allGlyphs;
    m_controls.preparationPanel->setChoice(choice);
}

}  // namespace mikropic
