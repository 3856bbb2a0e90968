#pragma once

class QCoreApplication;

namespace mikropic {

// Loads Qt's own Russian texts from Qt's translations folder into the application, so that the open dialog
// ("Перейти к:", "Имя файла:") and the boxes' buttons speak Russian like the rest of the window. Returns false,
// changing nothing, when Qt's translations are not installed.
bool InstallQtRussianTexts(QCoreApplication& application);

}  // namespace mikropic
