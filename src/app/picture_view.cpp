/*
 * Shows an image at its own size, at a whole multiple or fitted into an area, by resizing the
 * label while the stored image stays as given. A new image, a new zoom and a resize of the fitted
 * area all end in followZoom, which picks the size. paintEvent then scales the image to the size
 * the label has.
 */
#include "app/picture_view.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mikropic {

PictureView::PictureView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void PictureView::showImage(const QImage& image, FitEnlargement enlargement) {
    m_image = image;
    m_enlargement = enlargement;
    // Emptied here because followZoom does so only when the size changes: a new image of the same
    // shown size would otherwise be painted as the old one.
    m_reduced = QPixmap();
    setPixmap(QPixmap::fromImage(image));
    followZoom();
}

void PictureView::setZoom(ViewZoom zoom) {
    m_zoom = zoom;
    followZoom();
}

void PictureView::fitInto(QWidget& area) {
    m_area = &area;
    area.installEventFilter(this);
}

// The enumerators' values are the factors, Single being 1 and Triple 3, so their order matters
// here too.
QSize PictureView::wantedSize(QSize room) const {
    // Fitted, the view asks for no more than 1:1: the Mikrosha's screen grows by steps into a room the user gives.
    return m_zoom == ViewZoom::Fit ? fittedSize(room, FitEnlargement::None) : m_image.size() * static_cast<int>(m_zoom);
}

QSize PictureView::fittedSize(QSize room, FitEnlargement enlargement) const {
    const QSize image = m_image.size();
    if (image.isEmpty()) {
        return image;
    }
    room = room.expandedTo(QSize(1, 1));
    if (image.width() > room.width() || image.height() > room.height()) {
        return image.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    }
    if (enlargement == FitEnlargement::None) {
        return image;
    }
    // Whole division: a 384×256 image in a 1200×600 room gives min(3, 2) = 2 and is shown at
    // 768×512.
    const int steps = std::min(room.width() / image.width(), room.height() / image.height());
    return image * std::max(steps, 1);
}

void PictureView::followZoom() {
    if (m_image.isNull()) {
        return;
    }
    // An area not yet shown has no size of its own to fit into.
    const bool fitted = m_zoom == ViewZoom::Fit && m_area != nullptr && m_area->isVisible();
    // Without a visible area, Fit takes the image's own size as its room and comes out at 1:1.
    const QSize shown =
        fitted ? fittedSize(m_area->size() - QSize(x(), y()), m_enlargement) : wantedSize(m_image.size());
    if (shown != size()) {
        m_reduced = QPixmap();
        resize(shown);
        emit resized();
    }
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (m_image.isNull() || size() == m_image.size()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (width() < m_image.width()) {
        if (m_reduced.size() != size()) {
            m_reduced = QPixmap::fromImage(m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        painter.drawPixmap(0, 0, m_reduced);
        return;
    }
    // Enlarged without smoothing, so that each pixel shows as a sharp square.
    painter.drawImage(rect(), m_image);
}

bool PictureView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && event->type() == QEvent::Resize && m_zoom == ViewZoom::Fit) {
        followZoom();
    }
    return QLabel::eventFilter(watched, event);
}

}  // namespace mikropic
