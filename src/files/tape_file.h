#pragma once

#include <string>

#include "core/bytes.h"
#include "files/file_system.h"

namespace mikropic {

// Writes the image to path byte for byte, so that the file is exactly the image.
//
// A regular file (or none) at path is replaced as a whole: the bytes go to a new file in the target's folder
// that has no name yet (where the system has such files; a hidden one of an unguessable name elsewhere),
// reach the disk, and only then take the target's name, and the folder is flushed. So a failed or killed
// save never costs the user the file that was there, and leaves nothing else behind. The new file has the
// replaced file's permission bits from its creation on, and its owner and group where the process may give
// them; a symbolic link keeps pointing at the new file. A read-only file or a folder is refused like an
// unwritable file.
//
// A character device or a pipe at path (through links too) is written into as it is, never replaced; opening
// one that nobody reads fails at once. Any other kind of file is refused.
//
// Throws Error with IoErrorText of the failing call.
void WriteTapeImage(const std::string& path, const Bytes& image, FileSystem& fileSystem = SystemFileSystem());

// Writes all the bytes to an open file. Throws Error as WriteTapeImage does; a write that makes no progress
// is a full disk.
void WriteAll(FileSystem& fileSystem, FileSystem::Handle handle, const Bytes& bytes);

// Removes the named temporary file of a save that is under way, if there is one. Safe to call from a signal
// handler, which is where the command line calls it, so that an interrupted save leaves nothing behind.
void RemovePendingTemporaryFile() noexcept;

}  // namespace mikropic
