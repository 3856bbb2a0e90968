#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/character_cell.h"
#include "screen/machine.h"

namespace mikropic {

// The size of a font file as the target's character generator holds it: 2 pages of 128 codes, 8 lines
// each; byte = page × 0x400 + code × 8 + line.
inline constexpr int kFontFileBytes = 2048;
inline constexpr int kFontPageBytes = 0x400;

// The size of the machine's font file: its description's pages (the Radio-86RK's, as emulators keep it, is one).
std::size_t FontFileBytes(MachineId machine);

// The text of the Error that MachineFont::fromFile gives for a file of that many bytes (not the machine's
// size), "Not a <machine> font: it holds <size> bytes, not 2048"; lets a reader refuse a file by its size
// before reading it.
std::string FontFileSizeText(std::uint64_t size, MachineId machine = kDefaultMachine);

// The page the monitor shows (the machine's fontPageShown) of a font file the user gives: the target's font is
// not ours to ship.
class MachineFont {
  public:
    // Checks the file and keeps the page the monitor shows. Throws Error("Not a <machine> font: <reason>") unless
    // the file holds the machine's pages (2048 bytes for the Mikrosha), bits 7 and 6 are set in every byte, and
    // the 16 block codes of that page draw exactly the block characters. The text names no file: the front ends say
    // which file it is about.
    static MachineFont fromFile(const Bytes& file, MachineId machine = kDefaultMachine);

    // The lit dots of codes 0x00–0x7F on that page.
    const FontGlyphs& glyphs() const { return m_glyphs; }

    // Each glyph that page draws, once, by its lowest code, in rising order of code.
    std::vector<std::uint8_t> distinctCodes() const;

  private:
    FontGlyphs m_glyphs{};
};

}  // namespace mikropic
