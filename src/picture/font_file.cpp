/*
 * Reads a font file whole, capped at the machine's font size, and passes its bytes to the font's
 * check.
 */
#include "picture/font_file.h"

#include "conversion/file_reading.h"

namespace mikropic {

MikroshaFont ReadFontFile(const std::string& path, MachineId machine) {
    return MikroshaFont::fromFile(
        ReadWholeFile(path, FontFileBytes(machine),
                      [machine](std::uint64_t size) { return FontFileSizeText(size, machine); }),
        machine);
}

}  // namespace mikropic
