#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editing/edited_screen.h"

namespace mikropic {

// A project: what makes one tape image, kept as text so that a person can read and change it. Its first line
// names the format and its version; then one field a line, "name: value":
//
//     mikropic project 1
//     picture: photo.jpg
//     option: --standard-screen
//     option: --caption=MIKROSHA 2027
//     cell: 12,28 17
//
// picture is the picture's path, relative to the project's folder when it lies below it, with "/" between
// folders; each option line is one word of the command line's convert options, as ConvertOptionWords writes
// them, the rest of the line taken as it stands; each cell line is one cell of the user's layer, its column, row
// and code in two hex digits. Blank lines and lines beginning with "#" are skipped.

// What the first line says, and the file's extension (without its dot).
inline constexpr char kProjectFormatLine[] = "mikropic project 1";
inline constexpr char kProjectExtension[] = "mikropic";
// The longest project read: far more than the cells of any screen need.
inline constexpr std::size_t kLargestProjectBytes = 4 * 1024 * 1024;

// Whether the path names a project: it ends with "." and kProjectExtension, in any letter case.
bool IsProjectPath(std::string_view path);

struct Project {
    std::string picturePath;  // as the file holds it
    std::vector<std::string> optionWords;
    std::vector<CellEdit> cells;
    friend bool operator==(const Project&, const Project&) = default;
};

// The project as text, ending with a newline. Asserts that the path and the words hold no line break.
std::string ProjectText(const Project& project);

// Reads a project's text, which may come from anyone: the size bounded, every field checked. Throws
// Error("line <n>: <what is wrong>") for the first fault, Error for a text over kLargestProjectBytes, and for a
// project without its picture. The options are not checked here: the settings read them.
Project ReadProjectText(std::string_view text);

// The picture's path as a project in projectFolder keeps it: relative when the picture lies below the folder,
// else as given. Both are paths as the front end has them, "/"-separated.
std::string ProjectPicturePath(std::string_view projectFolder, std::string_view picturePath);

// The picture's path as the project's folder resolves it: a relative path joined to the folder.
std::string ResolvedPicturePath(std::string_view projectFolder, std::string_view projectPicturePath);

}  // namespace mikropic
