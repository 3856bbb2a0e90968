#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "app/preparation_choice.h"
#include "core/picture.h"
#include "screen/machine.h"
#include "screen/save_options.h"

class QSettings;

namespace mikropic {

class PreparationPanel;

// What the window remembers from one run to the next, kept in one settings file, the user's configuration
// folder's mikropic/mikropic.conf: the folder a picture was last opened from, the preparation choice, the
// background, the font file, the machine and the save options. Each read and write goes to the file's settings at
// once, so that another window of the same run sees it. A settings file that is there but is no regular file (a
// pipe, a folder, a device) is never opened, since reading a pipe would wait for a writer for ever: the settings
// are then neither read nor remembered, and unreadableText() says so.
class WindowSettings {
  public:
    WindowSettings();
    ~WindowSettings();
    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;

    // Where the settings are kept: the configuration folder (QStandardPaths' GenericConfigLocation: $XDG_CONFIG_HOME
    // or ~/.config, on Windows %LOCALAPPDATA%), the organisation's folder, the application's name with ".conf". An
    // INI file on every system, so that each keeps the settings alike.
    static QString filePath();

    // Why the settings are not used, for the user; empty while they are.
    const QString& unreadableText() const { return m_unreadableText; }

    // The folder of the picture last chosen in the open dialog; empty before the first.
    QString lastFolder() const;
    void setLastFolder(const QString& folder);

    // The colour laid under transparent pixels; white when none, or no colour, is remembered.
    Colour background() const;
    void setBackground(Colour colour);

    // The remembered choice, each number kept only within the bounds of its control on the panel, each tick
    // only when it reads true or false: anything else, or none, gives the untouched choice's.
    PreparationChoice preparationChoice(const PreparationPanel& panel) const;
    // Remembers the choice; "every glyph of the font" only when the font made it available, so that without a
    // font the last such choice is kept.
    void setPreparationChoice(const PreparationChoice& choice, bool allGlyphsAvailable);

    // The machine last chosen in the save options; the Mikrosha when none, or no known one, is remembered.
    MachineId machine() const;
    void setMachine(MachineId machine);

    // The save options' ticks, border and machine, as the remembered preparation choice is read; the address is
    // not among them.
    SaveOptions saveOptions() const;
    void setSaveOptions(const SaveOptions& options);

    // The font file last used; empty when none is, or the last one was refused.
    QString fontFile() const;
    void setFontFile(const QString& path);
    void forgetFontFile();

  private:
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // The stored tick, or otherwise when none or no true or false is stored.
    bool flag(const QString& key, bool otherwise) const;

    // None while the file is not used.
    std::unique_ptr<QSettings> m_settings;
    QString m_unreadableText;
};

}  // namespace mikropic
