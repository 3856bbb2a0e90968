#pragma once

#include <string>

#include "core/picture.h"
#include "core/picture_size.h"
#include "editing/screen_text.h"
#include "preparation/preparation_options.h"
#include "screen/save_options.h"
#include "settings/option_words.h"

namespace mikropic {

// The values the convert options take, each read or refused with UsageError naming the option and what it takes.

// The machine --machine names; UsageError naming the words it takes otherwise.
MachineId ParseMachine(const std::string& value);

// black or white.
BorderChoice ParseBorder(const std::string& value);

// black, white or #RRGGBB.
Colour ParseBackground(const std::string& value);

// A number written with digits and at most one decimal point (no sign, exponent or blanks), within the bounds.
double ParseFraction(const Argument& argument, const std::string& value, double lowest, double highest);

// WxH, fit or fill, into the preparation's resize.
void ParseResize(const std::string& value, PreparationOptions& preparation);

DitherMethod ParseDither(const std::string& value);

// "X,Y,WxH": the crop's top-left pixel and its size, at least one pixel each way.
PictureRectangle ParseCrop(const std::string& value);

// Text in the machine's letters, refused as the value of `what` at its first letter without a code.
std::string ParseMachineText(const std::string& text, const std::string& what);

// "COLUMN,ROW,TEXT": the text's first cell on the whole screen, then the text, commas and all.
PlacedText ParsePlacedText(const std::string& value);

// all (every glyph of the font) or blocks.
bool ParseGlyphs(const std::string& value);

}  // namespace mikropic
