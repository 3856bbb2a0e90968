#pragma once

#include "core/character_cell.h"

namespace mikropic {

// The machine's character set as mikropic draws it, for the screens the user edits while no font of the machine
// is chosen (the machine's own is not ours to ship): the sixteen block codes as their quarters, Latin capitals,
// digits and punctuation at their ASCII codes, the Cyrillic capitals in the KOI-7 order from 0x60 (Ю) to 0x7E
// (Ч), and signs of its own for the other codes: arrows and box lines at 0x08–0x0F and 0x18–0x1F, a chequer at
// 0x7F. Each glyph is distinct from every other but where the Latin and the Cyrillic letter are one shape (A and
// А, B and В …). Qt-free, so that every front end shows the same letters.
const FontGlyphs& DrawnFontGlyphs();

}  // namespace mikropic
