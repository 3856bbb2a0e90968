/*
 * Draws screens on a thread of its own and answers by signals. request puts its work in a single
 * slot, stops the drawing under way and wakes drawPending, which empties the slot, emits started
 * and ends with drawn or abandoned. Both threads reach the slot and the stop source, so these
 * methods touch them only under the mutex.
 */
#include "app/screen_view_worker.h"

#include <exception>

#include "app/screen_view.h"
#include "core/error.h"
#include "picture/qimage_picture.h"

namespace mikropic {

ScreenViewWorker::ScreenViewWorker(QObject* parent) : QObject(parent) {
    m_runner.moveToThread(&m_thread);
    m_thread.start();
}

ScreenViewWorker::~ScreenViewWorker() {
    {
        // With the slot emptied, a wake-up still queued finds nothing to draw, and the stop
        // shortens the drawing that wait would otherwise sit out.
        const std::lock_guard lock(m_mutex);
        m_pending.reset();
        m_running.request_stop();
    }
    m_thread.quit();
    m_thread.wait();
}

void ScreenViewWorker::request(Request request) {
    {
        const std::lock_guard lock(m_mutex);
        m_pending = std::move(request);
        m_running.request_stop();
    }
    // Queued to m_runner, which lives on m_thread, so the drawing runs there and the caller
    // returns at once.
    QMetaObject::invokeMethod(
        &m_runner, [this] { drawPending(); }, Qt::QueuedConnection);
}

void ScreenViewWorker::drawPending() {
    std::optional<Request> request;
    std::stop_token stop;
    {
        const std::lock_guard lock(m_mutex);
        request.swap(m_pending);
        // A new source in the same locked step as taking the request: earlier stops cannot end
        // this drawing, and a later request can.
        m_running = std::stop_source();
        stop = m_running.get_token();
    }
    if (!request) {
        return;  // drawn already by an earlier wake-up
    }
    emit started(request->number);
    QImage screen;
    QString failure;
    QByteArray tapeImage;
    QSize grid;
    try {
        // Another picture may lie where the last one did: the resize is kept only for the same image.
        if (request->picture.cacheKey() != m_resizedPicture) {
            m_resized.forget();
            m_resizedPicture = request->picture.cacheKey();
        }
        QImagePicture picture(request->picture);
        const DrawnScreen drawn =
            DrawScreen(picture, request->settings, request->scale, request->font.get(), stop, &m_resized);
        screen = ImageFrom(drawn.screen);
        const Bytes& bytes = drawn.conversion.tapeImage;
        // Copies the bytes, as drawn is gone when this block ends.
        tapeImage = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        grid = QSize(drawn.conversion.grid.columns, drawn.conversion.grid.rows);
    } catch (...) {
        failure = QString::fromStdString(FailureText(std::current_exception()));
    }
    // Stopped part-way, the screen is unfinished: the newer request, already waiting, draws the one to show.
    if (stop.stop_requested()) {
        emit abandoned(request->number);
        return;
    }
    emit drawn(request->number, screen, failure, tapeImage, grid);
}

}  // namespace mikropic
