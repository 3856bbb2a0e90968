#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

#include "conversion/converter.h"
#include "glyphs/machine_font.h"
#include "settings/convert_settings.h"

namespace mikropic {

// Draws the Mikrosha's screen for the window off the interface thread. Each request replaces any that has not
// started yet and stops the one being drawn (a search dither or a font's matching ends between rows), so a
// slider dragged fast costs one drawing at a time, never a queue, and a slow drawing never holds up the next;
// results carry the number of their request so that the window keeps only the newest.
class ScreenViewWorker : public QObject {
    Q_OBJECT

  public:
    struct Request {
        quint64 number = 0;
        // The picture as Ok converts it; shared, not copied, until the conversion changes it.
        QImage picture;
        ConvertSettings settings;
        int scale = 1;
        // The font whose glyphs settings.allGlyphs asks for.
        std::shared_ptr<const MachineFont> font;
    };

    explicit ScreenViewWorker(QObject* parent = nullptr);
    ~ScreenViewWorker() override;

    void request(Request request);

  signals:
    // Request number has begun to be drawn; emitted on the drawing thread.
    void started(quint64 number);
    // The screen for request number, or the user's text of why there is none; with the tape image it shows and
    // the grid of its cells.
    void drawn(quint64 number, const QImage& screen, const QString& failure, const QByteArray& tapeImage, QSize grid);
    // Request number was stopped by a newer one while it was drawn, and nothing of it is shown.
    void abandoned(quint64 number);

  private:
    void drawPending();

    QThread m_thread;
    QObject m_runner;
    std::mutex m_mutex;
    std::optional<Request> m_pending;
    // Stops the drawing in progress.
    std::stop_source m_running;
    // Used on the drawing thread alone: the resize of the picture last drawn, which a change of tone, dither or
    // border leaves as it is, and the picture it was made of.
    ResizedPictureCache m_resized;
    qint64 m_resizedPicture = 0;
};

}  // namespace mikropic
