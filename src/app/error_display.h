#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

namespace mikropic {

// The text the error box shows for a failure text (UTF-8): the text with the full-stop rule applied.
QString ErrorDisplayText(std::string_view failureText);

// Shows a failure the way every handler of the window does: a modal box captioned with the application's
// display name, a stop icon and one OK button. Returns when the user has closed it.
void ShowError(QWidget* parent, std::string_view failureText);

// What puts the shown text on screen. The default opens the modal box; tests install their own to read the
// text instead of blocking. Installing an empty function brings back the default.
using ErrorBox = std::function<void(QWidget* parent, const QString& shownText)>;
void SetErrorBox(ErrorBox box);

}  // namespace mikropic
