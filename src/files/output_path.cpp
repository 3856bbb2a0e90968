/*
 * Builds a tape image's path from a picture's path and checks a chosen path against the machine.
 * The two builders differ in where they cut, one counting characters back from the end, the other
 * at the last dot of the file's name; both then append Machine(machine).extension, which holds no
 * dot.
 */
#include "files/output_path.h"

#include <optional>

#include "core/error.h"

namespace mikropic {

namespace {

constexpr int kReplacedCharacterCount = 3;

bool isContinuationByte(char byte) {
    // UTF-8 bytes after a character's first have the top bits 10: in C3 A9, A9 matches and C3 does
    // not.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte length of the text without its last `count` UTF-8 characters (0 when it has fewer).
std::size_t lengthWithoutLastCharacters(std::string_view text, int count) {
    std::size_t end = text.size();
    for (int removed = 0; removed < count && end > 0; ++removed) {
        // Steps back to the character's first byte, so the cut never leaves half a character.
        do {
            --end;
        } while (end > 0 && isContinuationByte(text[end]));
    }
    return end;
}

// Where the file's own name begins: after the last folder separator.
std::size_t nameStart(std::string_view path) {
#ifdef _WIN32
    const std::size_t separator = path.find_last_of("/\\");
#else
    const std::size_t separator = path.rfind('/');
#endif
    return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string TapeImagePathReplacingLastThree(std::string_view picturePath, MachineId machine) {
    // The dot is kept from the picture's path, not added: "photo.jpeg" becomes "photo.j", then
    // "photo.jrkm".
    return std::string(picturePath.substr(0, lengthWithoutLastCharacters(picturePath, kReplacedCharacterCount))) +
           std::string(Machine(machine).extension);
}

std::string TapeImagePathReplacingExtension(std::string_view picturePath, MachineId machine) {
    const std::size_t start = nameStart(picturePath);
    const std::size_t dot = picturePath.rfind('.');
    // A dot in a folder's name must not count: in "a.b/photo" the dot is at 1 and the name starts
    // at 4.
    const bool hasExtension = dot != std::string_view::npos && dot > start;
    return std::string(picturePath.substr(0, hasExtension ? dot : picturePath.size())) + "." +
           std::string(Machine(machine).extension);
}

void RequireMachinesExtension(std::string_view path, MachineId machine) {
    const std::optional<MachineId> named = MachineOfTapePath(path);
    if (named && *named != machine) {
        const std::string other(Machine(*named).name);
        throw Error("A " + std::string(Machine(machine).name) + " tape image under the " + other + "'s extension (" +
                    std::string(path.substr(path.rfind('.'))) + ") would be read as the " + other + "'s; name it ." +
                    std::string(Machine(machine).extension));
    }
}

std::string DefaultTapeImagePath(std::string_view startupFolder, char separator) {
    return std::string(startupFolder) + separator + "scrmikr.rk";
}

}  // namespace mikropic
