#pragma once

#include <QByteArray>
#include <QString>

namespace mikropic {

// The help file's bytes as the help box shows them: Windows-1251 text, every line end (CR LF, a lone CR or a
// lone LF) made one line break.
QString DecodeHelpText(const QByteArray& windows1251);

// Reads the help file into text. Throws Error "Cannot open file <name>" when it cannot be opened for reading.
QString ReadHelpFile(const QString& name);

}  // namespace mikropic
