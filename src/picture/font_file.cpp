#include "picture/font_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "bmp/bmp_decoder.h"
#include "core/error.h"
#include "picture/picture_loader.h"

namespace mikropic {

MikroshaFont ReadFontFile(const std::string& path) {
    const QString name = QFile::decodeName(path.c_str());
    QFile file(name);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw CannotOpenFile(name);
    }
    RequireFontFileSize(file.size(), path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Error(kStreamReadErrorText);
    }
    return MikroshaFont::fromFile(Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size())), path);
}

}  // namespace mikropic
