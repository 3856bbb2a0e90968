#include "cli/tool_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "bmp/bmp_decoder.h"
#include "core/error.h"
#include "picture/picture_loader.h"
#include "tape/tape_audio.h"

namespace mikropic {

namespace {

std::filesystem::path resolved(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ignored);
    return canonical.empty() ? std::filesystem::absolute(path, ignored) : canonical;
}

void openForReading(const std::string& path, QFile& file) {
    const QString name = QFile::decodeName(path.c_str());
    file.setFileName(name);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw CannotOpenFile(name);
    }
}

Bytes readAll(QFile& file) {
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Error(kStreamReadErrorText);
    }
    return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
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

MikroshaFont ReadFontFile(const std::string& path) {
    QFile file;
    openForReading(path, file);
    RequireFontFileSize(file.size(), path);
    return MikroshaFont::fromFile(readAll(file), path);
}

}  // namespace mikropic
