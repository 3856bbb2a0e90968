#pragma once

#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "core/memory_picture.h"
#include "files/file_reading.h"
#include "screen/machine.h"

namespace mikropic {

// As ReadTapeImageFile for a file to play as sound, which can be no longer than the machine's LongestTapeImage:
// a longer file is refused with TapeFileTooLongText before it is read.
Bytes ReadTapeImageForSound(const std::string& path, MachineId machine);

// Refuses, before anything is read or written, a file to write that is the very file being read (by any
// spelling of its path, through symbolic links, or another hard link to it): the write would destroy the
// user's file. Throws Error("Cannot write over the file being read (<path>)").
void RequireDifferentFiles(const std::string& readPath, const std::string& writePath);

}  // namespace mikropic
