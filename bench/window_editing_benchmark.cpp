// The window's editing on the standard screen, through the window's own event handling: a pencil's stroke moved
// on by one block pixel, and a typed letter, each until the view has painted the screen again (the goal is 16 ms,
// a frame). The view shows the screen three times enlarged, as a user edits it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "app/edit_panel.h"
#include "app/error_display.h"
#include "app/main_window.h"
#include "app/picture_view.h"
#include "app/screen_editing.h"

namespace {

using namespace mikropic;

// A window showing a photo-like picture on the standard screen, the "Правка" panel open.
class EditingWindow {
  public:
    EditingWindow() {
        QImage picture(256, 200, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                picture.setPixel(x, y, qRgb(x, y, (x * y) & 0xFF));
            }
        }
        const QString path = m_folder.filePath(QStringLiteral("picture.png"));
        if (!picture.save(path)) {
            qFatal("cannot write the picture");
        }
        m_window.setOpenDialog([path] { return path; });
        m_window.setMessageBox([](const QString&) {});
        m_window.show();
        m_window.controls().screenToggle->setChecked(true);
        m_window.controls().zoomBox->setCurrentIndex(static_cast<int>(ViewZoom::Triple));
        m_window.controls().standardScreenBox->setChecked(true);
        waitForScreen([this] { m_window.controls().openButton->click(); });
        m_window.editing().editButton().click();
    }

    PictureView& view() { return *m_window.controls().pictureView; }
    ScreenEditing& editing() { return m_window.editing(); }

    // The view's point over a pixel of the drawn screen.
    QPointF over(QPoint screenPixel) {
        const QSize image = editing().editor().image().size();
        return {(screenPixel.x() + 0.5) * view().width() / image.width(),
                (screenPixel.y() + 0.5) * view().height() / image.height()};
    }

    void mouse(QEvent::Type type, QPoint screenPixel) {
        const QPointF point = over(screenPixel);
        QMouseEvent event(type, point, view().mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &event);
    }

  private:
    void waitForScreen(const std::function<void()>& change) {
        QEventLoop loop;
        QObject::connect(&m_window, &MainWindow::screenDrawn, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        change();
        loop.exec();
    }

    QTemporaryDir m_folder;
    MainWindow m_window;
};

EditingWindow& editingWindow() {
    static EditingWindow window;
    return window;
}

// A measure of events that edited nothing would be no measure of editing.
void requireEdited(benchmark::State& state, EditingWindow& window) {
    if (!window.editing().editor().screen().canUndo()) {
        state.SkipWithError("the events edited nothing");
    }
    while (window.editing().editor().screen().canUndo()) {
        window.editing().editor().undo();
    }
}

// Each step moves the stroke on by one block pixel along a row of the screen's picture area.
void BM_PencilStroke(benchmark::State& state) {
    EditingWindow& window = editingWindow();
    window.editing().panel().pencilButton->click();
    int step = 0;
    const auto pixelOf = [](int at) { return QPoint(48 + at % 360, 40 + (at / 360 % 20) * 10 + 3); };
    window.mouse(QEvent::MouseButtonPress, pixelOf(step));
    for (auto _ : state) {
        ++step;
        window.mouse(QEvent::MouseMove, pixelOf(step));
        window.view().repaint();
    }
    window.mouse(QEvent::MouseButtonRelease, pixelOf(step));
    requireEdited(state, window);
}
BENCHMARK(BM_PencilStroke)->Unit(benchmark::kMillisecond);

void BM_TypedLetter(benchmark::State& state) {
    EditingWindow& window = editingWindow();
    window.editing().panel().textButton->click();
    window.mouse(QEvent::MouseButtonPress, {60, 290});
    window.mouse(QEvent::MouseButtonRelease, {60, 290});
    int letter = 0;
    for (auto _ : state) {
        // Enter now and then, so that the letters fill rows rather than pile up at a row's end.
        const bool newRow = ++letter % 60 == 0;
        QKeyEvent press(QEvent::KeyPress, newRow ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                        newRow ? QStringLiteral("\r") : QStringLiteral("Ж"));
        QApplication::sendEvent(&window.view(), &press);
        window.view().repaint();
    }
    requireEdited(state, window);
}
BENCHMARK(BM_TypedLetter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The settings start afresh, and a failure (the help file is not beside the benchmark) is told, not waited on.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    SetErrorBox([](QWidget*, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
