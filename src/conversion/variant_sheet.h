#pragma once

#include <string>
#include <vector>

#include "conversion/variants.h"
#include "core/character_cell.h"
#include "core/memory_picture.h"
#include "preparation/picture_preparation.h"

namespace mikropic {

// The variants of one picture on one sheet, drawn without Qt: each variant's screen as `mikropic-cli preview`
// draws it, its label above it in the program's own label font.

struct VariantSheet {
    MemoryPicture picture;
    // Where each variant's screen lies on the sheet, in the variants' order.
    std::vector<PictureRectangle> views;
};

inline constexpr Colour kSheetBackground = 0x404040;
inline constexpr Colour kSheetLabelColour = 0xFFFFFF;

// The variant's label in lines no wider than width pixels at the scale, each option with its value kept together.
std::vector<std::string> VariantLabelLines(const Variant& variant, int width, int scale);

// The screens of the conversions (one a variant, in the same order), each drawn at the scale with the font's glyphs
// when given, in a grid three across and two down when the screens are wider than tall, two across and three down
// otherwise, each below its label (in lines as wide as the screen, or as the widest option with its value), on a grey
// sheet with gaps of 4 × scale pixels. Throws Error as RenderScreenPreview does.
VariantSheet DrawVariantSheet(const std::vector<Variant>& variants, const std::vector<VariantConversion>& conversions,
                              int scale, const FontGlyphs* font = nullptr);

}  // namespace mikropic
