#include "picture/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <span>

#include "bmp/bmp_decoder.h"
#include "core/error.h"
#include "core/picture_formats.h"
#include "picture/qimage_picture.h"

namespace mikropic {

namespace {

// The largest bitmap the decoder accepts holds 256 MiB of pixels; a file of more than twice that is refused before
// it is read into memory.
constexpr qint64 kMaxPictureFileBytes = qint64{1} << 29;

// Qt's readers may allocate this much for one picture: the memory of the largest bitmap our decoder accepts
// (2^26 pixels of 4 bytes), so that no other kind of picture can cost more than a bitmap.
constexpr int kQtReaderAllocationLimitMiB = 256;

[[noreturn]] void throwUnknownExtension(const QString& extension) {
    throw Error(UnknownExtensionText(extension.toStdString()));
}

// The text after the last dot of the file's own name (a dot in a folder's name does not count); empty when none.
QString extensionOf(const QString& path) {
    return QFileInfo(path).suffix();
}

std::optional<PictureFormat> formatOf(const QString& extension) {
    return PictureFormatFor(extension.toStdString());
}

bool isBitmapExtension(const QString& extension) {
    return formatOf(extension) == PictureFormat::Bitmap;
}

// The Qt reader for an extension, or an empty name when Qt's readers are not used for it.
QByteArray qtFormatFor(const QString& extension) {
    const std::optional<PictureFormat> format = formatOf(extension);
    if (!format || *format == PictureFormat::Bitmap) {
        return {};
    }
    const QString lower = extension.toLower();
    // Qt's portable-anymap reader answers to "ppm" and reads every P1 to P6 kind.
    return lower == QLatin1String("pnm") ? QByteArray("ppm") : lower.toLatin1();
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw CannotOpenFile(path);
    }
    if (file.size() > kMaxPictureFileBytes) {
        throw Error(kBitmapNotValidText);
    }
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        throw Error(kOutOfMemoryText);
    }
    if (file.error() != QFileDevice::NoError) {
        throw Error(kStreamReadErrorText);
    }
    return bytes;
}

QImage decodeBmp(const QByteArray& bytes) {
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    const BitmapLayout layout = ReadBitmapLayout(file);
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull()) {
        throw Error(kOutOfMemoryText);
    }
    // Decoded straight into the image: no second copy of a picture that may be hundreds of megabytes.
    const BitmapTarget target{reinterpret_cast<std::uint32_t*>(image.bits()),
                              static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t), kOpaque};
    DecodeBitmapPixels(file, layout, target);
    return image;
}

bool isJpeg(const QByteArray& format) {
    return format == "jpg" || format == "jpeg";
}

// Asks Qt's JPEG reader for the reduced size: it then lets libjpeg scale each block of the picture down while
// decoding. Returns the size that will be read.
QSize reduceWhileDecoding(QImageReader& reader, QSize claimedSize, const ReadingReductionChooser& reductionFor) {
    const int reduction = reductionFor(claimedSize.width(), claimedSize.height());
    if (reduction <= 1) {
        return claimedSize;
    }
    // Rounded down, so that the reader's scale (the smallest eighths that cover the size) is exactly 1/reduction.
    const QSize reduced(std::max(1, claimedSize.width() / reduction), std::max(1, claimedSize.height() / reduction));
    reader.setScaledSize(reduced);
    return reduced;
}

QImage decodeWithQt(const QByteArray& bytes, const QByteArray& format, const ReadingReductionChooser& reductionFor) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kQtReaderAllocationLimitMiB);
    // The size is known from the header for most kinds: refuse an oversized picture before Qt allocates it.
    QSize claimedSize = reader.size();
    if (reductionFor && isJpeg(format) && claimedSize.isValid()) {
        claimedSize = reduceWhileDecoding(reader, claimedSize, reductionFor);
    }
    if (claimedSize.isValid() && !IsWithinPictureBounds(claimedSize.width(), claimedSize.height())) {
        throw Error(kBitmapNotValidText);
    }
    const QImage image = reader.read();
    if (image.isNull() || !IsWithinPictureBounds(image.width(), image.height())) {
        throw Error(kBitmapNotValidText);
    }
    QImage converted = image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull()) {
        throw Error(kOutOfMemoryText);
    }
    return converted;
}

}  // namespace

bool IsBitmapPath(const QString& path) {
    return isBitmapExtension(extensionOf(path));
}

QImage LoadPicture(const QString& path) {
    const QString extension = extensionOf(path);
    if (!isBitmapExtension(extension)) {
        throwUnknownExtension(extension);
    }
    return decodeBmp(readWholeFile(path));
}

QImage LoadAnyPicture(const QString& path, const ReadingReductionChooser& reductionFor) {
    const QString extension = extensionOf(path);
    if (isBitmapExtension(extension)) {
        return decodeBmp(readWholeFile(path));
    }
    const QByteArray format = qtFormatFor(extension);
    if (format.isEmpty()) {
        throwUnknownExtension(extension);
    }
    return decodeWithQt(readWholeFile(path), format, reductionFor);
}

Error CannotOpenFile(const QString& path) {
    return Error(CannotOpenFileText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString()));
}

}  // namespace mikropic
