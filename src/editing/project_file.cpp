/*
 * Turns a Project into its line-based text and back, and fits the picture's path to the project's
 * folder. ReadProjectText cuts the text into lines and passes each field line to readField, which
 * fills the one Project being built and returns any complaint as a string; the reader adds the
 * line number and throws. A cell line goes on through cellEdit, cellNumber and hexValue, where a
 * bad value comes back as none or -1. ProjectText writes with the same field names: the picture,
 * then the options, then the cells, both in their stored order.
 */
#include "editing/project_file.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>

#include "core/error.h"

namespace mikropic {

namespace {

// Writer and reader share these names; after a change here, files saved with the old name fail as
// an unknown field.
constexpr std::string_view kPictureField = "picture";
constexpr std::string_view kOptionField = "option";
constexpr std::string_view kCellField = "cell";
// Far more cells than any screen has; a project with more is no project of ours.
constexpr std::size_t kMostCells = 1 << 16;
constexpr int kLargestCellNumber = 1 << 16;

std::string lineError(std::size_t line, const std::string& text) {
    return "line " + std::to_string(line) + ": " + text;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

int hexValue(char character) {
    if (isDigit(character)) {
        return character - '0';
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    return -1;
}

// A whole number of one to five digits, at most kLargestCellNumber.
std::optional<int> cellNumber(std::string_view text) {
    // Five digits keep the value below 100000, so the sum cannot overflow before the limit is
    // tested: "65536" passes, "65537" does not. Leading zeros are accepted.
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (const char character : text) {
        if (!isDigit(character)) {
            return std::nullopt;
        }
        value = value * 10 + (character - '0');
    }
    return value <= kLargestCellNumber ? std::optional<int>(value) : std::nullopt;
}

// "COLUMN,ROW CODE": the cell and its code in two hex digits below 80.
std::optional<CellEdit> cellEdit(std::string_view value) {
    const std::size_t comma = value.find(',');
    const std::size_t blank = value.find(' ');
    // The length test leaves exactly two characters after the first blank, so the reads at blank +
    // 1 and blank + 2 stay inside the value. In "12,28 17" the comma is at 2, the blank at 5 and
    // the size is 8.
    if (comma == std::string_view::npos || blank == std::string_view::npos || blank < comma ||
        value.size() != blank + 3) {
        return std::nullopt;
    }
    const std::optional<int> column = cellNumber(value.substr(0, comma));
    const std::optional<int> row = cellNumber(value.substr(comma + 1, blank - comma - 1));
    const int high = hexValue(value[blank + 1]);
    const int low = hexValue(value[blank + 2]);
    // A high digit above 7 would make a code of 0x80 or more, a display controller's command. "17"
    // gives 1 * 16 + 7, the code 0x17.
    if (!column || !row || high < 0 || low < 0 || high > 7) {
        return std::nullopt;
    }
    return CellEdit{{*column, *row}, static_cast<std::uint8_t>(high * 16 + low)};
}

std::string hexByte(std::uint8_t value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

// Called only inside assert, so a build with NDEBUG has no caller for it; the attribute keeps the
// compiler from warning.
[[maybe_unused]] bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Reads one "name: value" line into the project, or says what is wrong with it.
std::string readField(std::string_view line, Project& project, bool& pictureSeen) {
    // The first ": " splits the line, so the value may hold more of them: "option: --caption=A: B"
    // gives the word "--caption=A: B".
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) {
        return "expected \"name: value\", not '" + std::string(line) + "'";
    }
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = line.substr(colon + 2);
    if (name == kPictureField) {
        if (pictureSeen) {
            return "a second picture";
        }
        if (value.empty()) {
            return "the picture's path is empty";
        }
        pictureSeen = true;
        project.picturePath = value;
        return {};
    }
    if (name == kOptionField) {
        if (value.empty()) {
            return "the option is empty";
        }
        project.optionWords.emplace_back(value);
        return {};
    }
    if (name == kCellField) {
        const std::optional<CellEdit> edit = cellEdit(value);
        if (!edit) {
            return "a cell is \"COLUMN,ROW CODE\" with the code in two hex digits from 00 to 7F, not '" +
                   std::string(value) + "'";
        }
        // Tested before the cell is added, so the list stops at 65536 entries. Lines that repeat a
        // cell are all kept, in file order, and each counts.
        if (project.cells.size() == kMostCells) {
            return "more than " + std::to_string(kMostCells) + " cells";
        }
        project.cells.push_back(*edit);
        return {};
    }
    return "unknown field '" + std::string(name) + "'";
}

}  // namespace

bool IsProjectPath(std::string_view path) {
    const std::string_view extension = kProjectExtension;
    // The length test comes first so that the index of the dot cannot wrap below zero. It also
    // refuses a bare ".mikropic", while "a.mikropic" passes.
    if (path.size() <= extension.size() + 1 || path[path.size() - extension.size() - 1] != '.') {
        return false;
    }
    const std::string_view ending = path.substr(path.size() - extension.size());
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const char letter = ending[i] >= 'A' && ending[i] <= 'Z' ? static_cast<char>(ending[i] - 'A' + 'a') : ending[i];
        if (letter != extension[i]) {
            return false;
        }
    }
    return true;
}

std::string ProjectText(const Project& project) {
    // A line break in the path would end its line early, and the rest would be read back as a line
    // of its own.
    assert(!hasLineBreak(project.picturePath));
    std::string text = std::string(kProjectFormatLine) + "\n";
    text += std::string(kPictureField) + ": " + project.picturePath + "\n";
    for (const std::string& word : project.optionWords) {
        assert(!hasLineBreak(word));
        text += std::string(kOptionField) + ": " + word + "\n";
    }
    for (const CellEdit& edit : project.cells) {
        text += std::string(kCellField) + ": " + std::to_string(edit.cell.column) + "," +
                std::to_string(edit.cell.row) + " " + hexByte(edit.code) + "\n";
    }
    return text;
}

Project ReadProjectText(std::string_view text) {
    if (text.size() > kLargestProjectBytes) {
        throw Error("a project is at most " + std::to_string(kLargestProjectBytes) + " bytes, and this is " +
                    std::to_string(text.size()));
    }
    Project project;
    bool pictureSeen = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // With no newline left, find gives npos and min makes it the end of the text, so an
        // unfinished last line is still read; start then lies past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Both tests stand before the skipping below, so they hold for comment lines and the
        // format line too. The carriage return of a CRLF ending is already gone here.
        if (line.find('\0') != std::string_view::npos) {
            throw Error(lineError(lineNumber, "a zero byte"));
        }
        if (line.find('\r') != std::string_view::npos) {
            throw Error(lineError(lineNumber, "a carriage return within the line"));
        }
        if (lineNumber == 1) {
            if (line != kProjectFormatLine) {
                throw Error(lineError(
                    1, "not a mikropic project: the first line is not \"" + std::string(kProjectFormatLine) + "\""));
            }
            continue;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (const std::string fault = readField(line, project, pictureSeen); !fault.empty()) {
            throw Error(lineError(lineNumber, fault));
        }
    }
    if (lineNumber == 0) {
        throw Error(lineError(1, "not a mikropic project: the file is empty"));
    }
    if (!pictureSeen) {
        throw Error(lineError(lineNumber, "the project names no picture"));
    }
    return project;
}

std::string ProjectPicturePath(std::string_view projectFolder, std::string_view picturePath) {
    std::string folder(projectFolder);
    // The closing slash makes the match end at a folder's name: for "/home/p", "/home/p/x.jpg"
    // becomes "x.jpg", while "/home/pics/x.jpg" stays whole.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    if (!folder.empty() && picturePath.size() > folder.size() && picturePath.substr(0, folder.size()) == folder) {
        return std::string(picturePath.substr(folder.size()));
    }
    return std::string(picturePath);
}

std::string ResolvedPicturePath(std::string_view projectFolder, std::string_view projectPicturePath) {
    // Absolute means a leading "/" or a drive such as "C:/" or "C:\"; the size test guards the
    // read of the third character. "C:x.jpg" counts as relative and is joined to the folder.
    const bool absolute =
        !projectPicturePath.empty() &&
        (projectPicturePath.front() == '/' || (projectPicturePath.size() > 2 && projectPicturePath[1] == ':' &&
                                               (projectPicturePath[2] == '/' || projectPicturePath[2] == '\\')));
    if (absolute || projectFolder.empty()) {
        return std::string(projectPicturePath);
    }
    std::string resolved(projectFolder);
    if (resolved.back() != '/') {
        resolved += '/';
    }
    return resolved + std::string(projectPicturePath);
}

}  // namespace mikropic
