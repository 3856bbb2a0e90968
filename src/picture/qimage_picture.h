#pragma once

#include <QImage>

#include "conversion/picture.h"

namespace mikropic {

// The conversion's picture over a QImage in Format_RGB32: colours are the pixels' 24 RGB bits, alpha ignored.
class QImagePicture final : public Picture {
  public:
    QImagePicture() = default;
    explicit QImagePicture(QImage image);

    const QImage& image() const { return m_image; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    Colour pixel(int x, int y) const override;
    void setWidth(int width) override;
    void setHeight(int height) override;
    void setPixel(int x, int y, Colour colour) override;

  private:
    QImage m_image;
};

}  // namespace mikropic
