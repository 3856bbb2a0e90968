/*
 * Finds the help file, reads it and turns its Windows-1251 bytes into the text the help box shows.
 * The caller chains three steps: InstalledHelpFolders lists the fallback folders, FindHelpFile
 * picks a path from them, and ReadHelpFile opens that path and passes its bytes to DecodeHelpText.
 * No state is kept between calls. Searching does not report a missing file; the failure comes when
 * ReadHelpFile tries to open the path.
 */
#include "app/help_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "core/error.h"

namespace mikropic {

namespace {

// Qt 6 core carries no 8-bit codecs, so the upper half of Windows-1251 is spelt out here. 0x98 has no
// character in the code page and shows as the replacement character.
constexpr std::array<char16_t, 128> kWindows1251UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  //
};

// ASCII bytes keep their value and the rest index the table from 0x80: 0xC0 gives index 64, which
// holds 0x0410. The unsigned parameter keeps that index within 0 to 127.
QChar windows1251Character(unsigned char byte) {
    return byte < 0x80 ? QChar(byte) : QChar(kWindows1251UpperHalf[byte - 0x80]);
}

}  // namespace

QString DecodeHelpText(const QByteArray& windows1251) {
    QString text;
    text.reserve(windows1251.size());
    for (qsizetype index = 0; index < windows1251.size(); ++index) {
        const auto byte = static_cast<unsigned char>(windows1251[index]);
        // A lone LF needs no case of its own, as it passes through the other branch unchanged.
        if (byte == '\r') {
            text += QChar('\n');
            if (index + 1 < windows1251.size() && windows1251[index + 1] == '\n') {
                // Skips the LF of a CR LF pair, so the bytes CR LF CR make two breaks, not three.
                ++index;
            }
        } else {
            text += windows1251Character(byte);
        }
    }
    return text;
}

QStringList InstalledHelpFolders() {
    // applicationDirPath needs the application object to exist already.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.path(), QDir::cleanPath(programFolder.filePath(QStringLiteral(MIKROPIC_HELP_FROM_PROGRAM)))};
}

QString FindHelpFile(const QStringList& folders) {
    const QString name = QString::fromLatin1(kHelpFileName);
    // A bare name is resolved against the current folder, so a file there wins over the installed
    // ones.
    if (QFileInfo(name).isFile()) {
        return name;
    }
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return name;
}

QString ReadHelpFile(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(CannotOpenFileText(name.toStdString()));
    }
    return DecodeHelpText(file.readAll());
}

}  // namespace mikropic
