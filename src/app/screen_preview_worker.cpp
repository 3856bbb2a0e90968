/*
 * Draws screen previews on a thread of its own and hands them back by signal. request() puts the
 * job into the single slot m_pending and queues a wake-up; drawPending() then takes the job on the
 * worker thread and emits drawn(). Both threads reach the slot only under m_mutex.
 */
#include "app/screen_preview_worker.h"

#include <exception>

#include "app/mikrosha_screen.h"
#include "conversion/error.h"

namespace mikropic {

ScreenPreviewWorker::ScreenPreviewWorker(QObject* parent) : QObject(parent) {
    m_runner.moveToThread(&m_thread);
    m_thread.start();
}

// With the slot emptied, a wake-up still queued finds nothing to draw. wait() lasts until a
// drawing under way ends, since it uses members about to be destroyed.
ScreenPreviewWorker::~ScreenPreviewWorker() {
    {
        const std::lock_guard lock(m_mutex);
        m_pending.reset();
    }
    m_thread.quit();
    m_thread.wait();
}

void ScreenPreviewWorker::request(Request request) {
    {
        const std::lock_guard lock(m_mutex);
        m_pending = std::move(request);
    }
    QMetaObject::invokeMethod(
        &m_runner, [this] { drawPending(); }, Qt::QueuedConnection);
}

void ScreenPreviewWorker::drawPending() {
    std::optional<Request> request;
    {
        const std::lock_guard lock(m_mutex);
        // Only the swap is under the lock, so request() never waits for a drawing.
        request.swap(m_pending);
    }
    if (!request) {
        return;  // drawn already by an earlier wake-up
    }
    QImage screen;
    QString failure;
    try {
        screen = ScreenImage(MikroshaScreen(*request->picture, request->preparation, request->options,
                                            request->programs, request->scale));
    } catch (...) {
        failure = QString::fromStdString(UserText(std::current_exception()));
    }
    emit drawn(request->number, screen, failure);
}

QImage ScreenImage(const MemoryPicture& screen) {
    QImage image(screen.width(), screen.height(), QImage::Format_RGB32);
    const std::vector<Colour>& colours = screen.colours();
    for (int y = 0; y < screen.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const Colour* row = colours.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width());
        for (int x = 0; x < screen.width(); ++x) {
            // Format_RGB32 expects 0xFF in the top byte.
            line[x] = 0xFF000000u | row[x];
        }
    }
    return image;
}

}  // namespace mikropic
