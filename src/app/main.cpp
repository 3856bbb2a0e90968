#include <QApplication>

#include "app/main_window.h"
#include "app/qt_texts.h"
#include "version.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The error box and the message box carry the application's title as their caption; the names also
    // place the remembered settings.
    QApplication::setApplicationName(QStringLiteral("mikropic"));
    QApplication::setOrganizationName(QStringLiteral("mikropic"));
    QApplication::setApplicationVersion(QString::fromLatin1(mikropic::kVersion));
    // Without Qt's translations the window still works, its dialogs' own texts in English.
    mikropic::InstallQtRussianTexts(application);
    mikropic::MainWindow window;
    window.show();
    return QApplication::exec();
}
