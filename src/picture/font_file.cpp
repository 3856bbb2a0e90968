/*
 * Reads a font file whole, with the machine's font size as the limit, and passes its bytes to
 * MachineFont::fromFile.
 */
#include "picture/font_file.h"

#include "files/file_reading.h"

namespace mikropic {

MachineFont ReadFontFile(const std::string& path, MachineId machine) {
    return MachineFont::fromFile(
        ReadWholeFile(path, FontFileBytes(machine),
                      [machine](std::uint64_t size) { return FontFileSizeText(size, machine); }),
        machine);
}

}  // namespace mikropic
