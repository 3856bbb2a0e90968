#pragma once

#include <string>

#include "preparation/mikrosha_font.h"

namespace mikropic {

// The font file a user gives, checked (MikroshaFont::fromFile); a file of the wrong size is refused before it
// is read. Throws Error: "Cannot open file <full path>", "Stream read error", or "<path> is not a Mikrosha
// font: <reason>".
MikroshaFont ReadFontFile(const std::string& path);

}  // namespace mikropic
