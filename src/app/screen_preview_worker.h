#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <optional>

#include "conversion/save_options.h"
#include "core/memory_picture.h"
#include "preparation/picture_preparation.h"
#include "tape/display_programs.h"

namespace mikropic {

// Draws the Mikrosha's screen for the window off the interface thread. Each request replaces any that has not
// started yet, so a slider dragged fast costs one drawing at a time, never a queue; results carry the number of
// their request so that the window keeps only the newest.
class ScreenPreviewWorker : public QObject {
    Q_OBJECT

  public:
    struct Request {
        quint64 number = 0;
        std::shared_ptr<const MemoryPicture> picture;
        PreparationOptions preparation;
        SaveOptions options;
        DisplayPrograms programs;
        int scale = 1;
    };

    explicit ScreenPreviewWorker(QObject* parent = nullptr);
    ~ScreenPreviewWorker() override;

    void request(Request request);

  signals:
    // The screen for request number, or the user's text of why there is none.
    void drawn(quint64 number, const QImage& screen, const QString& failure);

  private:
    void drawPending();

    QThread m_thread;
    QObject m_runner;
    std::mutex m_mutex;
    std::optional<Request> m_pending;
};

// The working copy's longest side: large enough that a fit to the screen averages much as from the picture.
inline constexpr int kWorkingCopySide = 1024;

// The picture scaled once, when it opens, to at most kWorkingCopySide a side; a smaller picture as it is.
MemoryPicture WorkingCopyOf(const QImage& image);

}  // namespace mikropic
