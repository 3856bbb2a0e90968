/*
 * Finishes a failure text and passes it to one replaceable box function shared by the whole
 * process.
 */
#include "app/error_display.h"

#include <QApplication>
#include <QMessageBox>
#include <string>

#include "core/error.h"

namespace mikropic {

namespace {

void showModalErrorBox(QWidget* parent, const QString& shownText) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), shownText, QMessageBox::Ok, parent);
    box.exec();
}

ErrorBox& installedErrorBox() {
    // Made on first use; returned by reference so that SetErrorBox can replace it in place.
    static ErrorBox box = showModalErrorBox;
    return box;
}

}  // namespace

QString ErrorDisplayText(std::string_view failureText) {
    const std::string shown = WithFullStop(failureText);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

void ShowError(QWidget* parent, std::string_view failureText) {
    installedErrorBox()(parent, ErrorDisplayText(failureText));
}

void SetErrorBox(ErrorBox box) {
    // Calling an empty std::function throws std::bad_function_call, so ShowError must never find
    // one here.
    installedErrorBox() = box ? std::move(box) : ErrorBox(showModalErrorBox);
}

}  // namespace mikropic
