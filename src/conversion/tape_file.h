#pragma once

#include <string>

#include "conversion/file_system.h"
#include "core/bytes.h"

namespace mikropic {

// Writes the image to path byte for byte, so that the file is exactly the image. The bytes go to a new file
// beside the target, reach the disk, and only then replace the target, so a failed save never costs the user
// the file that was there. A read-only file or a folder at path is refused like an unwritable file, a
// replaced file keeps its permission bits, and a symbolic link keeps pointing at the new file.
// Throws Error with IoErrorText of the failing call; leaves no new file behind on failure.
void WriteTapeImage(const std::string& path, const Bytes& image, FileSystem& fileSystem = SystemFileSystem());

}  // namespace mikropic
