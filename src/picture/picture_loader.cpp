#include "picture/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "bmp/bmp_decoder.h"
#include "core/error.h"
#include "core/picture_formats.h"
#include "files/file_reading.h"
#include "jpeg/jpeg_decoder.h"
#include "picture/qimage_picture.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

namespace {

// Qt's readers may allocate this much for one picture: the largest picture the bounds let in, at the 8 bytes a
// pixel of Qt's widest format (a PNG of 16 bits a sample), so that every picture within the bounds is read.
constexpr int kQtReaderAllocationLimitMiB = static_cast<int>(kLargestPicturePixels * 8 / (1024 * 1024));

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

constexpr char kBitmapKind[] = "bmp";

// Qt's name for the reader of each kind; ours for bitmaps. Qt's portable-anymap reader reads every P1 to P6 kind.
QByteArray kindName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bitmap:
            return kBitmapKind;
        case PictureFormat::Png:
            return "png";
        case PictureFormat::Gif:
            return "gif";
        case PictureFormat::Jpeg:
            return "jpeg";
        case PictureFormat::PortableAnymap:
            break;
    }
    return "ppm";
}

// The kind the content shows, or else the one the name's extension gives; empty when neither knows it.
QByteArray kindOf(const Bytes& bytes, const QString& extension) {
    const std::optional<PictureFormat> format = PictureFormatOfFile(bytes, extension.toStdString());
    return format ? kindName(*format) : QByteArray();
}

std::string pictureFileTooLarge(std::uint64_t) {
    return kBitmapNotValidText;
}

std::span<const std::uint8_t> spanOf(const Bytes& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The memory of an opaque RGB32 image as a decoder's target.
PixelTarget targetIn(QImage& image) {
    return PixelTarget{reinterpret_cast<std::uint32_t*>(image.bits()),
                       static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t), kOpaque};
}

QImage decodeBmp(const Bytes& bytes) {
    const std::span<const std::uint8_t> file = spanOf(bytes);
    const BitmapLayout layout = ReadBitmapLayout(file);
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull()) {
        throw Error(kOutOfMemoryText);
    }
    // Decoded straight into the image: no second copy of a picture that may be hundreds of megabytes.
    DecodeBitmapPixels(file, layout, targetIn(image));
    return image;
}

// Transparent and translucent pixels become the colour they show over the background, in place; the background
// is chosen once every pixel's alpha has been read.
QImage overBackground(const QImage& image, const BackgroundChooser& backgroundFor) {
    QImage composed = ConvertedToRgb32(image, QImage::Format_ARGB32);
    if (composed.isNull()) {
        throw Error(kOutOfMemoryText);
    }
    TransparencyMeasure measure(composed.width(), composed.height());
    for (int y = 0; y < composed.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(composed.constScanLine(y));
        for (int x = 0; x < composed.width(); ++x) {
            measure.add(line[x]);
        }
    }
    const Colour background = backgroundFor(measure.result());
    for (int y = 0; y < composed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(composed.scanLine(y));
        for (int x = 0; x < composed.width(); ++x) {
            line[x] = kOpaque | CompositeOver(line[x], background);
        }
    }
    composed.reinterpretAsFormat(QImage::Format_RGB32);
    return composed;
}

// JPEG pictures are decoded by the decoder every front end shares, straight into the image.
QImage decodeJpeg(const Bytes& bytes, const ReadingReductionChooser& reductionFor) {
    QImage image;
    DecodeJpegInto(spanOf(bytes), reductionFor, [&](int width, int height) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull()) {
            throw Error(kOutOfMemoryText);
        }
        return targetIn(image);
    });
    return image;
}

// A PNG of 16-bit RGB samples with a transparent colour (its tRNS chunk): Qt's reader lays out such a picture's
// pixels wrongly, so it reads the file without that chunk, and the pixels of that colour, compared in 16 bits as
// the PNG format compares them, are made transparent afterwards.
struct DeepTransparentColour {
    Bytes withoutChunk;
    std::array<std::uint16_t, 3> colour;
};

std::uint32_t bigEndian32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{static_cast<std::uint8_t>(bytes[at])} << 24 |
           std::uint32_t{static_cast<std::uint8_t>(bytes[at + 1])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(bytes[at + 2])} << 8 | static_cast<std::uint8_t>(bytes[at + 3]);
}

std::uint16_t bigEndian16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                      static_cast<std::uint8_t>(bytes[at + 1]));
}

// The chunks before the picture data are walked with every length checked; anything else is left to Qt's reader.
std::optional<DeepTransparentColour> deepTransparentColourOf(const Bytes& bytes) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kChunkFrame = 12;  // length, type and checksum
    constexpr std::uint8_t kSixteenBits = 16;
    constexpr std::uint8_t kTrueColour = 2;
    const auto typeAt = [&](std::size_t at) { return std::string_view(bytes.data() + at + 4, 4); };
    if (bytes.size() < kSignature + kChunkFrame + 13 || typeAt(kSignature) != "IHDR" ||
        static_cast<std::uint8_t>(bytes[kSignature + 8 + 8]) != kSixteenBits ||
        static_cast<std::uint8_t>(bytes[kSignature + 8 + 9]) != kTrueColour) {
        return std::nullopt;
    }
    for (std::size_t at = kSignature; bytes.size() - at >= kChunkFrame;) {
        const std::uint32_t length = bigEndian32(bytes, at);
        if (length > bytes.size() - at - kChunkFrame || typeAt(at) == "IDAT") {
            return std::nullopt;
        }
        if (typeAt(at) == "tRNS" && length == 6) {
            DeepTransparentColour found;
            found.colour = {bigEndian16(bytes, at + 8), bigEndian16(bytes, at + 10), bigEndian16(bytes, at + 12)};
            found.withoutChunk.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
            found.withoutChunk.insert(found.withoutChunk.end(),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(at + kChunkFrame + length),
                                      bytes.end());
            return found;
        }
        at += kChunkFrame + length;
    }
    return std::nullopt;
}

// The pixels of the colour become transparent; the picture is one of 16-bit samples, as Qt reads such a PNG.
QImage withTransparentColour(QImage image, const std::array<std::uint16_t, 3>& colour) {
    if (image.format() != QImage::Format_RGBX64 && image.format() != QImage::Format_RGBA64) {
        return image;
    }
    image.reinterpretAsFormat(QImage::Format_RGBA64);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgba64*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x].red() == colour[0] && line[x].green() == colour[1] && line[x].blue() == colour[2]) {
                line[x].setAlpha(0);
            }
        }
    }
    return image;
}

// Qt's GIF reader draws every frame on the screen the header claims (its little-endian width and height after
// the signature) without telling that size beforehand: the claim is bounded as any picture's size is.
void requireGifScreenBounds(const Bytes& file) {
    constexpr std::size_t kScreenSizeEnd = 10;
    if (file.size() >= kScreenSizeEnd) {
        const auto byteAt = [&](std::size_t index) { return static_cast<std::uint8_t>(file[index]); };
        RequirePictureBounds(byteAt(6) | byteAt(7) << 8, byteAt(8) | byteAt(9) << 8);
    }
}

QImage decodeWithQt(const Bytes& file, const QByteArray& format, const BackgroundChooser& backgroundFor) {
    if (format == kindName(PictureFormat::Gif)) {
        requireGifScreenBounds(file);
    }
    const std::optional<DeepTransparentColour> deep =
        format == kindName(PictureFormat::Png) ? deepTransparentColourOf(file) : std::nullopt;
    const Bytes& bytes = deep ? deep->withoutChunk : file;
    // The reader reads the bytes where they are.
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kQtReaderAllocationLimitMiB);
    // The size is known from the header for most kinds: refuse an oversized picture before Qt allocates it.
    const QSize claimedSize = reader.size();
    if (claimedSize.isValid()) {
        RequirePictureBounds(claimedSize.width(), claimedSize.height());
    }
    QImage image = reader.read();
    if (deep && !image.isNull()) {
        image = withTransparentColour(std::move(image), deep->colour);
    }
    if (image.isNull()) {
        throw Error(kBitmapNotValidText);
    }
    RequirePictureBounds(image.width(), image.height());
    QImage converted = image.hasAlphaChannel() ? overBackground(image, backgroundFor) : ConvertedToRgb32(image);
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
    return decodeBmp(ReadWholeFile(QFile::encodeName(path).toStdString(), kLargestPictureFile, pictureFileTooLarge));
}

QImage LoadAnyPicture(const QString& path, const ReadingReductionChooser& reductionFor,
                      const BackgroundChooser& background) {
    return LoadAnyPictureFile(QFile::encodeName(path).toStdString(), reductionFor, background);
}

QImage LoadNamedPicture(const QString& path, const BackgroundChooser& background) {
    const QString extension = extensionOf(path);
    if (!formatOf(extension)) {
        throwUnknownExtension(extension);
    }
    return LoadAnyPicture(path, {}, background);
}

QImage LoadAnyPictureFile(const std::string& nativePath, const ReadingReductionChooser& reductionFor,
                          const BackgroundChooser& background) {
    const Bytes bytes = ReadWholeFile(nativePath, kLargestPictureFile, pictureFileTooLarge);
    const QString extension = extensionOf(QFile::decodeName(nativePath.c_str()));
    const QByteArray kind = kindOf(bytes, extension);
    if (kind.isEmpty()) {
        throwUnknownExtension(extension);
    }
    if (kind == kBitmapKind) {
        return decodeBmp(bytes);
    }
    if (kind == kindName(PictureFormat::Jpeg)) {
        return decodeJpeg(bytes, reductionFor);
    }
    return decodeWithQt(bytes, kind, background);
}

}  // namespace mikropic
