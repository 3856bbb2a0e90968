#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/bytes.h"
#include "core/error.h"

namespace mikropic {

// The whole regular file at nativePath (the system's own bytes), for every reader of the user's files: pictures,
// fonts and tape images. Throws Error: CannotOpenFile for a file that is missing, unreadable or not a regular file
// (a folder, a device, a pipe); tooLargeText(its size) for a file over largest bytes, before it is read; "Stream
// read error"; "Out of memory".
Bytes ReadWholeFile(const std::string& nativePath, std::uint64_t largest,
                    const std::function<std::string(std::uint64_t)>& tooLargeText);

// A tape image is at most a little over 64 KiB; anything much larger is refused before it is read.
inline constexpr std::uint64_t kLargestTapeImageFile = std::uint64_t{256} << 20;

// The whole file, for every front end that opens a tape image. Throws Error: "Cannot open file <full path>",
// "Stream read error", or, for a file over kLargestTapeImageFile, "The file is larger than 256 MiB, too large for
// a tape image".
Bytes ReadTapeImageFile(const std::string& path);

// A project's text, for every front end that opens one, refused unread past kLargestProjectBytes ("The file is
// larger than 4 MiB, too large for a project"). Throws Error as ReadTapeImageFile does.
Bytes ReadProjectFile(const std::string& path);

// The failure to open a file, naming it by its full path (FullPathText).
Error CannotOpenFile(const std::string& nativePath);

}  // namespace mikropic
