#pragma once

#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "core/memory_picture.h"
#include "screen/machine.h"

namespace mikropic {

// A tape image is at most a little over 64 KiB; anything much larger is refused before it is read.
inline constexpr std::uint64_t kLargestTapeImageFile = std::uint64_t{256} << 20;

// The whole file. Throws Error: "Cannot open file <full path>", "Stream read error", or, for a file over
// kLargestTapeImageFile, "The file is larger than 256 MiB, too large for a tape image".
Bytes ReadTapeImageFile(const std::string& path);

// As ReadTapeImageFile for a file to play as sound, which can be no longer than the machine's LongestTapeImage:
// a longer file is refused with TapeFileTooLongText before it is read.
Bytes ReadTapeImageForSound(const std::string& path, MachineId machine);

// A project's text, refused unread past kLargestProjectBytes ("The file is larger than 4 MiB, too large for a
// project"). Throws Error as ReadTapeImageFile does.
Bytes ReadProjectFile(const std::string& path);

// Refuses, before anything is read or written, a file to write that is the very file being read (by any
// spelling of its path, through symbolic links, or another hard link to it): the write would destroy the
// user's file. Throws Error("Cannot write over the file being read (<path>)").
void RequireDifferentFiles(const std::string& readPath, const std::string& writePath);

}  // namespace mikropic
