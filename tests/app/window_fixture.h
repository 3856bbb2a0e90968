#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "app/error_display.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "bmp/bmp_writer.h"
#include "support/byte_difference.h"

namespace mikropic::test_support {

// How long a test waits for a window to be exposed, at most: generous, since the wait ends as soon as the
// window is, and a loaded machine may take seconds.
inline constexpr int kWindowWaitMilliseconds = 60000;

#ifndef _WIN32
// Runs the work (a window's start) and tells whether it waited in the pipe's open for a writer: should it take
// longer than a generous bound, a watchdog opens the pipe for writing and closes it, which ends the wait, so that
// the test fails instead of hanging.
inline bool WaitedForPipeWriter(const QString& pipe, const std::function<void()>& work) {
    std::promise<void> started;
    std::future<bool> hung = std::async(std::launch::async, [&pipe, done = started.get_future()] {
        if (done.wait_for(std::chrono::milliseconds(kWindowWaitMilliseconds)) == std::future_status::ready) {
            return false;
        }
        // Not blocking: it succeeds only while the work waits in the pipe's open for a writer.
        const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
        }
        return true;
    });
    work();
    started.set_value();
    return hung.get();
}
#endif

// A 24-bit bottom-up Windows bitmap of colourAt's colours, written by the tests' one bitmap writer.
inline QByteArray Bmp24(int width, int height, const std::function<QRgb(int x, int y)>& colourAt) {
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            colours.push_back(colourAt(x, y) & 0xFFFFFF);
        }
    }
    const std::vector<std::uint8_t> file = WriteRgb24Bmp(width, height, colours);
    return QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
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

// The first difference of two byte arrays as text, empty when they agree.
inline QString FirstByteDifference(const QByteArray& expected, const QByteArray& actual) {
    return QString::fromStdString(FirstByteDifference(expected.toStdString(), actual.toStdString()));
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

// The window with its dialogs answered by the test, and a log of the enabling handlers as they run, by name.
class DrivenWindow : public MainWindow {
  public:
    DrivenWindow() {
        setOpenDialog([this] { return nextOpenedPath; });
        setMessageBox([this](const QString& text) { messages.append(text); });
    }

    // Opens a picture as the user would: "Открыть bmp", then the path chosen in the dialog.
    void open(const QString& path) {
        nextOpenedPath = path;
        controls().openButton->click();
    }

    void standardScreenToggled() override {
        handlerCalls.append(QStringLiteral("standardScreenToggled"));
        MainWindow::standardScreenToggled();
    }
    void pictureProgramToggled() override {
        handlerCalls.append(QStringLiteral("pictureProgramToggled"));
        MainWindow::pictureProgramToggled();
    }
    void autostartToggled() override {
        handlerCalls.append(QStringLiteral("autostartToggled"));
        MainWindow::autostartToggled();
    }

    QString nextOpenedPath;
    QStringList messages;
    QStringList handlerCalls;
};

// A fresh temporary folder as the current directory for one test, so that start-up reads its help file
// there; the earlier current directory comes back afterwards.
class TemporaryCurrentDirectory {
  public:
    TemporaryCurrentDirectory() : m_previous(QDir::currentPath()) {
        if (!m_directory.isValid() || !QDir::setCurrent(m_directory.path())) {
            qFatal("cannot enter a temporary folder");
        }
        // The window's remembered settings start afresh in the folder, never in the user's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_directory.path()));
    }
    ~TemporaryCurrentDirectory() {
        QDir::setCurrent(m_previous);
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
    }
    TemporaryCurrentDirectory(const TemporaryCurrentDirectory&) = delete;
    TemporaryCurrentDirectory& operator=(const TemporaryCurrentDirectory&) = delete;

    QString path() const { return QDir::currentPath(); }
    QString filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

  private:
    QString m_previous;
    QByteArray m_previousConfig = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir m_directory;
};

// Where each window test runs, made by the test's init() and dropped by its cleanup(): a fresh current folder
// that holds the window's remembered settings and, when asked, the help file that start-up reads, with the
// error box read instead of shown.
class WindowFixture {
  public:
    enum class HelpFile { Absent, Written };

    explicit WindowFixture(HelpFile help) {
        if (help == HelpFile::Written) {
            writeHelpFile("help");
        }
    }

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    void writeHelpFile(const QByteArray& bytes) const { WriteFile(filePath(QStringLiteral("help.txt")), bytes); }

    // What the error box has shown so far.
    const QStringList& shownErrors() const { return m_errors->shown; }
    // The real error box shows the failures from here on.
    void useRealErrorBox() { m_errors.reset(); }

  private:
    TemporaryCurrentDirectory m_folder;
    std::optional<ErrorBoxCapture> m_errors{std::in_place};
};

}  // namespace mikropic::test_support
