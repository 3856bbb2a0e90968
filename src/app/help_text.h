#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mikropic {

// The help file's bytes as the help box shows them: Windows-1251 text, every line end (CR LF, a lone CR or a
// lone LF) made one line break.
QString DecodeHelpText(const QByteArray& windows1251);

// The help file's name; the window looks for it in the start-up folder first.
inline constexpr char kHelpFileName[] = "help.txt";

// Where the help file lies when the start-up folder has none: beside the program, then in the installed data
// folder (share/mikropic, found from the program's own folder so that any install prefix works).
QStringList InstalledHelpFolders();

// The help file to read: the bare name when the current folder holds it, else the path in the first of the
// folders that holds one, else the bare name again (so that the failure to open it names "help.txt").
QString FindHelpFile(const QStringList& folders);

// Reads the help file into text. Throws Error "Cannot open file <name>" when it cannot be opened for reading.
QString ReadHelpFile(const QString& name);

}  // namespace mikropic
