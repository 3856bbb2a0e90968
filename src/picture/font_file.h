#pragma once

#include <string>

#include "glyphs/machine_font.h"

namespace mikropic {

// The machine's font file a user gives (its path in the system's own bytes), read as pictures are
// (ReadWholeFile) and checked (MachineFont::fromFile). A pipe or a device is refused at once, a file over the
// machine's size (2048 bytes for the Mikrosha) before it is read. Throws Error: "Cannot open file <full path>", "Stream
// read error", "Out of memory", or "Not a Mikrosha font: <reason>", a text that names no file.
MachineFont ReadFontFile(const std::string& path, MachineId machine = kDefaultMachine);

}  // namespace mikropic
