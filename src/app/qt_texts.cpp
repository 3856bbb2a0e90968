#include "app/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace mikropic {

bool InstallQtRussianTexts(QCoreApplication& application) {
    auto translator = std::make_unique<QTranslator>(&application);
    // "qt" is the catalogue that pulls in every module's own: qtbase for the dialogs and boxes.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return QCoreApplication::installTranslator(translator.release());
}

}  // namespace mikropic
