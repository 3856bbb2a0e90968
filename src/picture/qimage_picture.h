#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

#include "core/bytes.h"
#include "core/memory_picture.h"
#include "core/picture.h"

namespace mikropic {

// The alpha of a fully opaque pixel in QImage's 32-bit formats.
inline constexpr QRgb kOpaque = 0xFF000000;

// The conversion's picture over a QImage in Format_RGB32: colours are the pixels' 24 RGB bits, alpha ignored.
class QImagePicture final : public Picture {
  public:
    QImagePicture() = default;
    // An image in another format is converted to Format_RGB32 first.
    explicit QImagePicture(QImage image);

    const QImage& image() const { return m_image; }
    PixelRows rows() const { return {m_width, m_height, m_rows, m_rowStride}; }
    std::optional<PixelRows> pixelsInMemory() const override { return rows(); }
    int width() const override { return m_width; }
    int height() const override { return m_height; }

    // Read once per pixel by the cell encoder, so it reads the image's memory directly.
    Colour pixel(int x, int y) const override {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return kInvalidColour;
        }
        return m_rows[static_cast<std::size_t>(y) * m_rowStride + static_cast<std::size_t>(x)] & kWhite;
    }
    void setWidth(int width) override;
    void setHeight(int height) override;
    void setPixel(int x, int y, Colour colour) override;
    std::string encodeScreenBlock(int width, int height, const ScreenFraming& framing) const override;

  private:
    void resize(int width, int height);
    void takeImage(QImage image, int width, int height);

    QImage m_image;
    // The size is kept apart from the image: a picture of width 0 still has a height (QImage has no such image).
    int m_width = 0;
    int m_height = 0;
    // m_image's pixels, refreshed whenever m_image changes its buffer.
    const std::uint32_t* m_rows = nullptr;
    std::size_t m_rowStride = 0;
};

// The image in a 32-bit format (Format_RGB32 unless asked otherwise), converted on the calling thread: Qt
// converts a large image on its thread pool and waits for ever when no thread can be started (under a process or
// memory limit), so the image goes through Qt's conversion in strips too small for the pool. A null image when
// memory runs out.
QImage ConvertedToRgb32(const QImage& image, QImage::Format format = QImage::Format_RGB32);

// The picture's colours, alpha dropped.
MemoryPicture MemoryPictureFrom(const QImage& image);

// The picture as a QImage in Format_RGB32. Throws Error("Out of memory") when the image cannot be made.
QImage ImageFrom(const MemoryPicture& picture);

// The picture as a PNG file's bytes. Throws Error("Out of memory") when the image cannot be made.
Bytes PngBytes(const MemoryPicture& picture);

}  // namespace mikropic
