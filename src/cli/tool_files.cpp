#include "cli/tool_files.h"

#include <QBuffer>
#include <QByteArray>

#include <filesystem>
#include <system_error>

#include "conversion/error.h"
#include "picture/bmp_decoder.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"
#include "tools/tape_audio.h"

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
    return ReadWholeFile(path, kLargestTapeImageFile, [](std::uint64_t) -> std::string {
        return "The file is larger than 256 MiB, too large for a tape image";
    });
}

Bytes ReadTapeImageForSound(const std::string& path) {
    return ReadWholeFile(path, kLongestTapeFile, TapeFileTooLongText);
}

MemoryPicture MemoryPictureFrom(const QImage& image) {
    const QImage colours = ConvertedToRgb32(image);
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
