#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture_size.h"

namespace mikropic {

// The machines of the family whose screens mikropic writes. Each is a description that the code paths read
// wherever machines could differ; the front ends name a machine and never test which one it is.
enum class MachineId { Mikrosha, Radio86 };

// The machine a file is for when nobody names one: the settings' and the tools' starting point.
inline constexpr MachineId kDefaultMachine = MachineId::Mikrosha;

// How a machine's tape image is laid out around the loaded bytes, behind the big-endian start and end address.
enum class TapeFormat {
    // .rkm: the bytes, the grid size of a free-size picture, and 00 00.
    Mikrosha,
    // .rk: the bytes, 00 00 E6 and the monitor's checksum high byte first (Radio86Checksum).
    Radio86,
};

// Which display programs a machine has: the slot a machine's own program fills once it is written.
enum class DisplayProgramSet {
    None,      // the picture loads into screen memory and stays there; nothing shows itself
    Mikrosha,  // the 208-byte plain and compressed programs at 7600 (tape/display_programs.h)
    Radio86,   // the file that ends over the tape loader's return address (tape/radio86_display_program.h)
};

struct MachineDescription {
    MachineId id;
    // The word --machine takes, the name in messages, and the name the window shows.
    std::string_view optionName;
    std::string_view name;
    std::string_view windowName;
    // The window's name in its sentences: "для Микроши", "на Микроше", "на Микрошу".
    std::string_view windowNameGenitive;
    std::string_view windowNamePrepositional;
    std::string_view windowNameAccusative;

    // The screen the display controller shows: columns × rows codes from screenAddress.
    std::int32_t screenAddress;
    int screenColumns;
    int screenRows;
    // Where the standard screen's picture cells sit, and how many: the rest is the border. The window need not
    // be centred: it is where the machine's monitor leaves its visible area.
    int rowsAbovePicture;
    int columnsLeftOfPicture;
    int pictureColumns;
    int pictureRows;

    // The character generator as emulators keep it: pages of 128 codes × 8 lines, byte = page × 0x400 +
    // code × 8 + line; the monitor shows fontPageShown, whose sixteen block codes are core/cell_encoder.h's.
    int fontPages;
    int fontPageShown;
    // The field attribute a screen must begin with for the monitor's font page to show, if any: the display
    // controller takes it for a cell of its own.
    std::optional<std::uint8_t> screenAttribute;

    TapeFormat tapeFormat;
    // The extension written (without its dot), and every extension read as this machine's tape image.
    std::string_view extension;
    std::vector<std::string_view> readExtensions;
    // The tape signal's speed: half-bits a second, each bit two halves of opposite level.
    int tapeHalfBitsPerSecond;

    DisplayProgramSet displayPrograms;
    // How a file is loaded and started at the monitor, for a person.
    std::string_view startText;

    // The standard screen's codes, the last one's address, and the border's share of it.
    int screenLength() const { return screenColumns * screenRows; }
    std::int32_t screenEnd() const { return screenAddress + screenLength() - 1; }
    int rowsBelowPicture() const { return screenRows - rowsAbovePicture - pictureRows; }
    int columnsRightOfPicture() const { return screenColumns - columnsLeftOfPicture - pictureColumns; }
    // The picture area in block pixels, two a cell each way.
    int pictureWidth() const { return 2 * pictureColumns; }
    int pictureHeight() const { return 2 * pictureRows; }
    PictureSize pictureArea() const { return {pictureWidth(), pictureHeight()}; }
};

// The description of each machine. Throws Error for an id that names none.
const MachineDescription& Machine(MachineId id);

// Every machine, in the order the front ends list them.
std::vector<MachineId> Machines();

// The machine --machine names, if any.
std::optional<MachineId> MachineNamed(std::string_view optionName);

// The machine whose tape images carry the path's extension (any letter case); none for any other extension.
std::optional<MachineId> MachineOfTapePath(std::string_view path);

// "mikrosha or radio86": the words --machine takes.
const std::string& MachineOptionNames();

}  // namespace mikropic
