#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>

class QPaintEvent;

namespace mikropic {

// The view's zooms, in the order of the zoom box's items: "Вписать", "1×", "2×", "3×".
enum class ViewZoom { Fit, Single, Double, Triple };

// How far fitting may go beyond making an image smaller that is larger than the room.
enum class FitEnlargement {
    // A picture's own pixels are never enlarged by fitting: a small one shows as it is.
    None,
    // The Mikrosha's screen fills the room by whole steps, so that its dots stay even squares.
    WholeSteps,
};

// The opened picture or the Mikrosha's screen, shown at a zoom. The label keeps the image at 1:1 as its pixmap
// and only paints it larger or smaller: a view enlarged three times is never held as a picture of that size.
class PictureView : public QLabel {
    Q_OBJECT

  public:
    explicit PictureView(QWidget* parent);

    void showImage(const QImage& image, FitEnlargement enlargement);
    void setZoom(ViewZoom zoom);
    ViewZoom zoom() const { return m_zoom; }
    // The area the view lies in, whose size less the view's place is the room that fitting fills; followed
    // from here on as it is resized.
    void fitInto(QWidget& area);
    // The size the view asks its window for, given the most room the window can give it: the image at its zoom,
    // or fitted into that room.
    QSize wantedSize(QSize room) const;

  signals:
    // The view has taken another size: for a new image, a new zoom or, fitted, a new room.
    void resized();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QSize fittedSize(QSize room, FitEnlargement enlargement) const;
    // Takes the size the zoom and the room give.
    void followZoom();

    QImage m_image;
    FitEnlargement m_enlargement = FitEnlargement::None;
    ViewZoom m_zoom = ViewZoom::Fit;
    QWidget* m_area = nullptr;
    // The image made smaller once for the view's size, with the averaging that a shrink on each paint lacks.
    QPixmap m_reduced;
};

}  // namespace mikropic
