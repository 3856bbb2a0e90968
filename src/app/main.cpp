#include <QApplication>

#include "app/Unit1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The error box and the message box carry the application's title as their caption.
    QApplication::setApplicationName(QStringLiteral("mikropic"));
    mikropic::TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
