/*
 * Carries pixels between QImage, the conversion's picture types and PNG bytes, with Format_RGB32
 * as the common ground. Other formats go through ConvertedToRgb32 first, so later code can treat
 * rows as 32-bit words. QImagePicture caches a pointer into its image for fast reads: takeImage
 * sets it with each new image, and setPixel refreshes it after a write.
 */
#include "picture/qimage_picture.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bmp/bmp_decoder.h"
#include "core/cell_encoder.h"
#include "core/error.h"

namespace mikropic {

namespace {

// Qt hands a conversion to its thread pool once the image has 2^17 pixels or more.
constexpr qsizetype kLargestSingleThreadedPixels = (qsizetype{1} << 17) - 1;

}  // namespace

QImage ConvertedToRgb32(const QImage& image, QImage::Format format) {
    if (image.format() == format) {
        return image;
    }
    QImage converted(image.size(), format);
    if (converted.isNull() || image.isNull()) {
        return converted;
    }
    // Rows a strip: at width 12000, 131071 / 12000 = 10. An image wider than the limit would give
    // 0 and the loop would not advance, hence at least 1. The null check above rules out a width
    // of 0.
    const int strip = static_cast<int>(std::max<qsizetype>(1, kLargestSingleThreadedPixels / image.width()));
    for (int top = 0; top < image.height(); top += strip) {
        const int rows = std::min(strip, image.height() - top);
        // A view of the strip's rows in the image's own memory and colours.
        QImage view(image.constScanLine(top), image.width(), rows, image.bytesPerLine(), image.format());
        // Indexed pixels are only numbers into this table, and a view over raw memory starts
        // without one.
        view.setColorTable(image.colorTable());
        const QImage part = view.convertToFormat(format);
        if (part.isNull()) {
            return QImage();
        }
        // Copies 4 bytes a pixel, so the format asked for must be a 32-bit one.
        for (int y = 0; y < rows; ++y) {
            std::memcpy(converted.scanLine(top + y), part.constScanLine(y),
                        static_cast<std::size_t>(image.width()) * sizeof(std::uint32_t));
        }
    }
    return converted;
}

QImagePicture::QImagePicture(QImage image) {
    if (image.format() != QImage::Format_RGB32) {
        image = ConvertedToRgb32(image);
    }
    // Read before the move: the arguments' order of evaluation is not fixed, so image.width()
    // inside the call could see an emptied image.
    const int width = image.width();
    const int height = image.height();
    takeImage(std::move(image), width, height);
}

void QImagePicture::setWidth(int width) {
    resize(std::max(width, 0), m_height);
}

void QImagePicture::setHeight(int height) {
    resize(m_width, std::max(height, 0));
}

void QImagePicture::setPixel(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    // scanLine() detaches the image from any copy handed out by image(), so the buffer may move.
    auto* row = reinterpret_cast<std::uint32_t*>(m_image.scanLine(y));
    row[x] = kOpaque | (colour & kWhite);
    m_rows = reinterpret_cast<const std::uint32_t*>(m_image.constBits());
}

void QImagePicture::resize(int width, int height) {
    if (width == m_width && height == m_height) {
        return;
    }
    // Stays null when a side is 0, though takeImage still records both sides. On a 10 x 20
    // picture, setWidth(0) and then setWidth(5) gives 5 x 20, all white: the old pixels went with
    // the image.
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        if (resized.isNull()) {
            throw Error(kOutOfMemoryText);
        }
        // A new QImage's memory is uninitialised; what the old picture does not cover stays white.
        resized.fill(kOpaque | kWhite);
        const int keptRows = std::min(height, m_height);
        const auto keptBytes = static_cast<std::size_t>(std::min(width, m_width)) * sizeof(std::uint32_t);
        for (int y = 0; y < keptRows && keptBytes > 0; ++y) {
            std::memcpy(resized.scanLine(y), m_image.constScanLine(y), keptBytes);
        }
    }
    takeImage(std::move(resized), width, height);
}

void QImagePicture::takeImage(QImage image, int width, int height) {
    m_image = std::move(image);
    m_width = width;
    m_height = height;
    // constBits() does not detach, so a shared image is not copied here. A null image gives a null
    // pointer, which pixel() never reaches because its bounds check fails first.
    m_rows = reinterpret_cast<const std::uint32_t*>(m_image.constBits());
    m_rowStride = static_cast<std::size_t>(m_image.bytesPerLine()) / sizeof(std::uint32_t);
}

std::string QImagePicture::encodeScreenBlock(int width, int height, const ScreenFraming& framing) const {
    return EncodeScreenBlock(*this, width, height, framing);
}

MemoryPicture MemoryPictureFrom(const QImage& image) {
    const QImage colours = ConvertedToRgb32(image);
    // Null comes back both for a null source and when memory runs out; only the second is an
    // error.
    if (colours.isNull() && !image.isNull()) {
        throw Error(kOutOfMemoryText);
    }
    MemoryPicture picture(colours.width(), colours.height());
    for (int y = 0; y < colours.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            picture.setPixel(x, y, line[x] & kWhite);
        }
    }
    return picture;
}

QImage ImageFrom(const MemoryPicture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    if (image.isNull()) {
        throw Error(kOutOfMemoryText);
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = kOpaque | picture.pixel(x, y);
        }
    }
    return image;
}

Bytes PngBytes(const MemoryPicture& picture) {
    const QImage image = ImageFrom(picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw Error(kOutOfMemoryText);
    }
    // The length is passed because PNG data contains zero bytes.
    return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace mikropic
