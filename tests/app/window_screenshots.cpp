// Pictures of the window for the documentation: a photo opened, the preparation panel with the screen as the
// Mikrosha shows it, the same with every glyph of a font, and the open dialog in Russian. Run on a real display
// (Xvfb will do), so that the style and the fonts are the platform's: window_screenshots PHOTO FONT FOLDER.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/error_display.h"
#include "app/main_window.h"
#include "app/preparation_panel.h"
#include "app/qt_texts.h"

namespace {

bool save(QWidget& widget, const QString& folder, const char* name) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    const bool saved = widget.grab().save(path);
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
    return saved;
}

// Lets the window lay itself out and paint before it is pictured.
void settle() {
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_screenshots PHOTO FONT FOLDER\n");
        return 2;
    }
    const QString photo = QString::fromLocal8Bit(argv[1]);
    const QString font = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    QApplication::setApplicationName(QStringLiteral("mikropic"));
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    mikropic::InstallQtRussianTexts(application);
    // A failure is told on the terminal: a modal box would wait for a user who is not there.
    mikropic::SetErrorBox([](QWidget*, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });

    mikropic::MainWindow window;
    window.setOpenDialog([&photo] { return photo; });
    window.setMessageBox([](const QString&) {});
    window.setFontDialog([&font] { return font; });
    window.show();
    window.controls().openButton->click();
    settle();
    bool written = save(window, folder, "window-photo.png");

    QSignalSpy drawn(&window, &mikropic::MainWindow::screenDrawn);
    // Waits for the screen of the latest change.
    const auto shown = [&drawn] {
        drawn.clear();
        while (drawn.isEmpty() && drawn.wait(60000)) {
        }
        settle();
    };
    window.controls().prepareButton->click();
    window.controls().preparationPanel->fontButton->click();
    window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(mikropic::SizeChoice::FitScreen));
    window.controls().preparationPanel->methodBox->setCurrentIndex(static_cast<int>(mikropic::MethodChoice::Atkinson));
    window.controls().standardScreenBox->setChecked(true);
    window.controls().screenToggle->setChecked(true);
    shown();
    written = save(window, folder, "window-mikrosha.png") && written;
    // The glyphs matched to the photo's own shades.
    window.controls().preparationPanel->glyphsBox->setChecked(true);
    window.controls().preparationPanel->methodBox->setCurrentIndex(static_cast<int>(mikropic::MethodChoice::OnlyBlack));
    shown();
    written = save(window, folder, "window-glyphs.png") && written;

    QTimer::singleShot(0, [&] {
        window.controls().openFileDialog->setDirectory(QFileInfo(photo).absolutePath());
        window.controls().openFileDialog->resize(
            window.controls().openFileDialog->sizeHint().expandedTo(QSize(560, 360)));
        settle();
        written = save(*window.controls().openFileDialog, folder, "open-dialog-ru.png") && written;
        window.controls().openFileDialog->reject();
    });
    window.controls().openFileDialog->exec();
    return written ? 0 : 1;
}
