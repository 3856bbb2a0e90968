#pragma once

#include <string>
#include <string_view>

#include "screen/machine.h"

namespace mikropic {

// The tape image's path for a picture: the picture's path less its last three characters, then the tape
// image's extension for the machine ("rkm" for the Mikrosha, "rk" for the Radio-86RK).
// Characters are counted, not bytes (the text is UTF-8), and no dot is looked for: "a.BMP" gives "a.rkm",
// a longer or shorter extension loses three characters all the same.
std::string TapeImagePathReplacingLastThree(std::string_view picturePath, MachineId machine = kDefaultMachine);

// The command line's tape image path for a picture: the extension of the file's name, whatever its length,
// replaced by the machine's tape image extension, or added after a dot when the name has none:
// "photo.jpeg" and "photo" give "photo.rkm". A dot that begins the name starts no extension (".png" gives
// ".png.rkm").
std::string TapeImagePathReplacingExtension(std::string_view picturePath, MachineId machine = kDefaultMachine);

// Refuses a path whose extension names another machine's tape images: every tool would read the file in that
// machine's format and refuse it. Any other extension, or none, is the user's choice. Throws Error("A <machine>
// tape image under the <other>'s extension (.<ext>) would be read as the <other>'s; name it .<extension>").
void RequireMachinesExtension(std::string_view path, MachineId machine);

// The path a save goes to before any picture is opened: "scrmikr.rk" in the start-up folder.
std::string DefaultTapeImagePath(std::string_view startupFolder, char separator);

}  // namespace mikropic
