#include "cli/tool_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "bmp/bmp_decoder.h"
#include "core/error.h"

namespace mikropic {

namespace {

constexpr QRgb kOpaque = 0xFF000000;

std::filesystem::path resolved(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ignored);
    return canonical.empty() ? std::filesystem::absolute(path, ignored) : canonical;
}

}  // namespace

void RequireDifferentFiles(const std::string& readPath, const std::string& writePath) {
    if (resolved(readPath) == resolved(writePath)) {
        throw Error("Cannot write over the file being read (" + writePath + ")");
    }
}

Bytes ReadTapeImageFile(const std::string& path) {
    const QString name = QFile::decodeName(path.c_str());
    QFile file(name);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw Error("Cannot open file " + QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()).toStdString());
    }
    if (file.size() > kLargestTapeImageFile) {
        throw Error("The file is larger than 256 MiB, too large for a tape image");
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Error(kStreamReadErrorText);
    }
    return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

MemoryPicture MemoryPictureFrom(const QImage& image) {
    const QImage colours = image.convertToFormat(QImage::Format_RGB32);
    MemoryPicture picture(colours.width(), colours.height());
    for (int y = 0; y < colours.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            picture.setPixel(x, y, line[x] & kWhite);
        }
    }
    return picture;
}

Bytes PngBytes(const MemoryPicture& picture) {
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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw Error(kOutOfMemoryText);
    }
    return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace mikropic
