#pragma once

#include <QString>

#include "app/mikrosha_view.h"
#include "core/picture.h"
#include "screen/machine.h"

namespace mikropic {

class PreparationPanel;

// What the window remembers from one run to the next, kept by QSettings under the application's name: the
// folder a picture was last opened from, the preparation choice, the background, the font file and the machine. Each
// read and write goes to the settings at once, so that another window of the same run sees it.
class WindowSettings {
  public:
    // The folder of the picture last chosen in the open dialog; empty before the first.
    QString lastFolder() const;
    void setLastFolder(const QString& folder);

    // The colour laid under transparent pixels; white when none, or no colour, is remembered.
    Colour background() const;
    void setBackground(Colour colour);

    // The remembered choice, each number kept only within the bounds of its control on the panel: a number out
    // of them, or none, gives the untouched choice's.
    PreparationChoice preparationChoice(const PreparationPanel& panel) const;
    // Remembers the choice; "every glyph of the font" only when the font made it available, so that without a
    // font the last such choice is kept.
    void setPreparationChoice(const PreparationChoice& choice, bool allGlyphsAvailable);

    // The machine last chosen in the save options; the Mikrosha when none, or no known one, is remembered.
    MachineId machine() const;
    void setMachine(MachineId machine);

    // The font file last used; empty when none is, or the last one was refused.
    QString fontFile() const;
    void setFontFile(const QString& path);
    void forgetFontFile();
};

}  // namespace mikropic
