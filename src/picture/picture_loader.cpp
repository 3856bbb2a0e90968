#include "picture/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>

#include "bmp/bmp_decoder.h"
#include "core/error.h"
#include "picture/qimage_picture.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

namespace {

// The largest bitmap the decoder accepts holds 256 MiB of pixels; a file of more than twice that is refused before
// it is read into memory.
constexpr qint64 kMaxPictureFileBytes = qint64{1} << 29;

// Qt's readers may allocate this much for one picture: the memory of the largest bitmap our decoder accepts
// (2^26 pixels of 4 bytes), so that no other kind of picture can cost more than a bitmap.
constexpr int kQtReaderAllocationLimitMiB = 256;

[[noreturn]] void throwUnknownExtension(const QString& extension) {
    throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(extension).toStdString());
}

// The text after the last dot of the file's own name (a dot in a folder's name does not count); empty when none.
QString extensionOf(const QString& path) {
    return QFileInfo(path).suffix();
}

bool isBitmapExtension(const QString& extension) {
    return extension.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

// The Qt reader for an extension, or an empty name when Qt's readers are not used for it.
QByteArray qtFormatFor(const QString& extension) {
    const QString lower = extension.toLower();
    if (lower == QLatin1String("pnm")) {
        return "ppm";  // Qt's portable-anymap reader answers to "ppm" and reads every P1 to P6 kind
    }
    for (const char* format : {"png", "gif", "jpg", "jpeg", "pbm", "pgm", "ppm"}) {
        if (lower == QLatin1String(format)) {
            return format;
        }
    }
    return {};
}

// The kinds a file's first bytes name, whatever the file is called.
constexpr char kBitmapKind[] = "bmp";

struct Signature {
    std::string_view firstBytes;
    const char* kind;
};

constexpr Signature kSignatures[] = {
    {"BM", kBitmapKind}, {"\x89PNG\r\n\x1A\n", "png"}, {"GIF87a", "gif"}, {"GIF89a", "gif"}, {"\xFF\xD8\xFF", "jpeg"},
};

bool isPortableAnymap(const QByteArray& bytes) {
    return bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
           QChar(QLatin1Char(bytes[2])).isSpace();
}

// The kind the content shows, or else the one the name's extension gives; empty when neither knows it.
QByteArray kindOf(const QByteArray& bytes, const QString& extension) {
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (const Signature& signature : kSignatures) {
        if (content.starts_with(signature.firstBytes)) {
            return signature.kind;
        }
    }
    if (isPortableAnymap(bytes)) {
        return "ppm";
    }
    return isBitmapExtension(extension) ? QByteArray(kBitmapKind) : qtFormatFor(extension);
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

// Transparent and translucent pixels become the colour they show over the background, in place.
QImage overBackground(const QImage& image, Colour background) {
    QImage composed = image.convertToFormat(QImage::Format_ARGB32);
    if (composed.isNull()) {
        throw Error(kOutOfMemoryText);
    }
    for (int y = 0; y < composed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(composed.scanLine(y));
        for (int x = 0; x < composed.width(); ++x) {
            line[x] = kOpaque | CompositeOver(line[x], background);
        }
    }
    composed.reinterpretAsFormat(QImage::Format_RGB32);
    return composed;
}

QImage decodeWithQt(const QByteArray& bytes, const QByteArray& format, Colour background) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kQtReaderAllocationLimitMiB);
    // The size is known from the header for most kinds: refuse an oversized picture before Qt allocates it.
    const QSize claimedSize = reader.size();
    if (claimedSize.isValid() && !IsWithinPictureBounds(claimedSize.width(), claimedSize.height())) {
        throw Error(kBitmapNotValidText);
    }
    const QImage image = reader.read();
    if (image.isNull() || !IsWithinPictureBounds(image.width(), image.height())) {
        throw Error(kBitmapNotValidText);
    }
    QImage converted =
        image.hasAlphaChannel() ? overBackground(image, background) : image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull()) {
        throw Error(kOutOfMemoryText);
    }
    return converted;
}

}  // namespace

QImage LoadPicture(const QString& path) {
    const QString extension = extensionOf(path);
    if (!isBitmapExtension(extension)) {
        throwUnknownExtension(extension);
    }
    return decodeBmp(readWholeFile(path));
}

QImage LoadAnyPicture(const QString& path, Colour background) {
    const QByteArray bytes = readWholeFile(path);
    const QByteArray kind = kindOf(bytes, extensionOf(path));
    if (kind.isEmpty()) {
        throwUnknownExtension(extensionOf(path));
    }
    return kind == kBitmapKind ? decodeBmp(bytes) : decodeWithQt(bytes, kind, background);
}

Error CannotOpenFile(const QString& path) {
    return Error(CannotOpenFileText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString()));
}

}  // namespace mikropic
