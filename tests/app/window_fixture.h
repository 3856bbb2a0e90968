#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "app/Unit1.h"
#include "app/error_display.h"

namespace mikropic::test_support {

// How long a test waits for a window to be exposed, at most: generous, since the wait ends as soon as the
// window is, and a loaded machine may take seconds.
inline constexpr int kWindowWaitMilliseconds = 60000;

// A 24-bit bottom-up Windows bitmap, built here so the tests know every byte the loader is given.
inline QByteArray Bmp24(int width, int height, const std::function<QRgb(int x, int y)>& colourAt) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int pixelOffset = 14 + 40;
    QByteArray bytes(pixelOffset + rowBytes * height, '\0');
    auto put16 = [&](int offset, quint16 value) { qToLittleEndian(value, bytes.data() + offset); };
    auto put32 = [&](int offset, quint32 value) { qToLittleEndian(value, bytes.data() + offset); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<quint32>(bytes.size()));
    put32(10, pixelOffset);
    put32(14, 40);
    put32(18, static_cast<quint32>(width));
    put32(22, static_cast<quint32>(height));
    put16(26, 1);
    put16(28, 24);
    for (int y = 0; y < height; ++y) {
        char* row = bytes.data() + pixelOffset + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const QRgb colour = colourAt(x, y);
            row[x * 3] = static_cast<char>(qBlue(colour));
            row[x * 3 + 1] = static_cast<char>(qGreen(colour));
            row[x * 3 + 2] = static_cast<char>(qRed(colour));
        }
    }
    return bytes;
}

// A picture drawn as text: 'X' is black, '.' is white.
inline QByteArray Bmp24(const QStringList& rows) {
    return Bmp24(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()),
                 [&](int x, int y) { return rows[y][x] == QLatin1Char('X') ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
}

inline QByteArray WhiteBmp24(int width, int height) {
    return Bmp24(width, height, [](int, int) { return qRgb(255, 255, 255); });
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "offset 5: expected 15, got 17" for the first difference, or an empty text when the bytes agree.
inline QString FirstByteDifference(const QByteArray& expected, const QByteArray& actual) {
    const qsizetype common = std::min(expected.size(), actual.size());
    for (qsizetype offset = 0; offset < common; ++offset) {
        if (expected[offset] != actual[offset]) {
            return QStringLiteral("offset %1: expected %2, got %3")
                .arg(offset)
                .arg(static_cast<quint8>(expected[offset]), 2, 16, QLatin1Char('0'))
                .arg(static_cast<quint8>(actual[offset]), 2, 16, QLatin1Char('0'));
        }
    }
    if (expected.size() != actual.size()) {
        return QStringLiteral("expected %1 bytes, got %2").arg(expected.size()).arg(actual.size());
    }
    return {};
}

// Reads what the error box would show instead of opening it, for as long as it lives.
class ErrorBoxCapture {
  public:
    ErrorBoxCapture() {
        SetErrorBox([this](QWidget*, const QString& shownText) { shown.append(shownText); });
    }
    ~ErrorBoxCapture() { SetErrorBox({}); }
    ErrorBoxCapture(const ErrorBoxCapture&) = delete;
    ErrorBoxCapture& operator=(const ErrorBoxCapture&) = delete;

    QStringList shown;
};

// The window with its dialogs answered by the test, and a log of the check boxes' handlers as they run:
// "CheckBox1Click(CheckBox1)" names the handler and its Sender.
class DrivenForm : public TForm1 {
  public:
    DrivenForm() {
        setOpenDialog([this] { return nextOpenedPath; });
        setMessageBox([this](const QString& text) { messages.append(text); });
    }

    // Opens a picture as the user would: "Открыть bmp", then the path chosen in the dialog.
    void open(const QString& path) {
        nextOpenedPath = path;
        Button1->click();
    }

    void CheckBox1Click(QObject* Sender) override {
        record("CheckBox1Click", Sender);
        TForm1::CheckBox1Click(Sender);
    }
    void CheckBox2Click(QObject* Sender) override {
        record("CheckBox2Click", Sender);
        TForm1::CheckBox2Click(Sender);
    }
    void CheckBox3Click(QObject* Sender) override {
        record("CheckBox3Click", Sender);
        TForm1::CheckBox3Click(Sender);
    }

    QString nextOpenedPath;
    QStringList messages;
    QStringList handlerCalls;

  private:
    void record(const char* handler, QObject* Sender) {
        handlerCalls.append(QStringLiteral("%1(%2)").arg(QLatin1String(handler), Sender->objectName()));
    }
};

// A fresh temporary folder as the current directory for one test, so that start-up reads its help file
// there; the earlier current directory comes back afterwards.
class TemporaryCurrentDirectory {
  public:
    TemporaryCurrentDirectory() : m_previous(QDir::currentPath()) {
        if (!m_directory.isValid() || !QDir::setCurrent(m_directory.path())) {
            qFatal("cannot enter a temporary folder");
        }
    }
    ~TemporaryCurrentDirectory() { QDir::setCurrent(m_previous); }
    TemporaryCurrentDirectory(const TemporaryCurrentDirectory&) = delete;
    TemporaryCurrentDirectory& operator=(const TemporaryCurrentDirectory&) = delete;

    QString path() const { return QDir::currentPath(); }
    QString filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

  private:
    QString m_previous;
    QTemporaryDir m_directory;
};

}  // namespace mikropic::test_support
