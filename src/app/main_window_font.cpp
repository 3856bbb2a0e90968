// The font file the user picks for the glyphs, read for the machine chosen.
#include "app/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <memory>

#include "app/error_display.h"
#include "app/preparation_panel.h"
#include "app/screen_editing.h"
#include "core/error.h"
#include "picture/font_file.h"

namespace mikropic {

void MainWindow::chooseFont() {
    const QString path = m_fontDialog();
    if (!path.isEmpty()) {
        useFont(path);
    }
}

void MainWindow::useFont(const QString& path) {
    m_fontPath = path;
    // Read as the command line reads it for the machine the file is for.
    try {
        m_font = std::make_shared<const MachineFont>(ReadFontFile(QFile::encodeName(path).toStdString(), machine()));
    } catch (...) {
        // The reason stays in the panel, where the font is chosen; the glyphs are unavailable until a valid one is.
        m_font.reset();
        m_editing->setFont(nullptr);
        m_settings.forgetFontFile();
        // A reason that does not name the file, such as a file that is not a font, is told with its name first,
        // as the command line tells it. The panel is narrow and a path does not wrap: it names the file alone,
        // the tip gives the whole text.
        const QFileInfo file(path);
        const QString fullPath = QDir::toNativeSeparators(file.absoluteFilePath());
        QString reason = ErrorDisplayText(FailureText(std::current_exception()));
        if (!reason.contains(fullPath)) {
            reason = fullPath + QStringLiteral(": ") + reason;
        }
        m_controls.preparationPanel->showFont(QString(reason).replace(fullPath, file.fileName()), reason, false);
        showCommandLine();
        return;
    }
    m_settings.setFontFile(path);
    m_editing->setFont(m_font);
    m_controls.preparationPanel->showFont(QFileInfo(path).fileName(), path, true);
    showCommandLine();
}

}  // namespace mikropic
