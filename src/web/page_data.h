#pragma once

#include <string>
#include <string_view>

#include "conversion/converter.h"
#include "core/picture_formats.h"
#include "editing/project_file.h"
#include "settings/convert_settings.h"
#include "settings/option_rules.h"

namespace mikropic {

// What the page's scripts know of the core, as JSON texts: they hold no machine, format or default of their own.

// {"machines": [...], "pictureExtensions": [...], "defaults": FormValuesJson of no option words, "bounds": {...},
// "sampleRate": the tape sound's}: the bounds as [lowest, highest] of each number the options take ("brightness",
// "contrast", "gamma", "sharpen", "threshold", "box" for either side of a resize's box, "sampleRate" for the tape
// sound's); each machine as
// {"option", "name", "localName", "localNameIn", "extension", "readExtensions"} (the word --machine takes, its
// names in English, in Russian and in Russian after «на», the extension written and those read), in the order of
// the machine table; the extensions, without dots, of the pictures the page reads.
std::string PageFactsJson();

// The settings as the page's form holds them, each control's value: "machine", "address", "standardScreen",
// "border" ("black", "white"), "autostart", "compressLines", "invertedTape", "background" ("" when not given,
// "black", "#RRGGBB"), "auto", "resize" ("", "fit", "fill", "box"), "boxWidth", "boxHeight" (the standard screen's
// picture area when no box is asked), "upscale", "evenLight", "levelsAuto", "brightness", "contrast", "gamma",
// "sharpen", "shades" ("", "threshold" or the dither's name), "threshold" (the middle of the scale when none is
// asked), "invert", "crop" ({"left", "top", "width", "height"} in the picture's pixels, null for the whole picture).
std::string FormValuesJson(const ConvertSettings& settings);

// {"label", "values"}: a variant's label, and its settings as the form holds them (FormValuesJson), for the page
// to take them into its controls.
std::string VariantJson(std::string_view label, const ConvertSettings& settings);

// What the page shows for its words before the picture is converted: {"greyed": the options whose controls it
// greys, "machine": the word --machine takes for them, "command": the command line that makes the same file,
// "tapeName": the name of the tape image made of the picture ("" without one)}. The picture is named "PICTURE"
// in the command while none is open.
std::string SettledJson(const EffectiveOptions& effective, std::string_view pictureName);

// Who reads a picture of the kind on the page: "bitmap" (our own decoder), "jpeg" (libjpeg, in the module),
// "browser", or "none" for the kinds the command line reads that no browser decodes.
std::string_view PageReaderOf(PictureFormat format);

// What a conversion tells beside its file, as data for the page to word: {"autoChoice": the automatic choice or
// null, "warnings": [...]}. The choice as {"kind" (PictureKindName's words), "background" ("" when none was chosen,
// else AutoBackgroundName's), "leftAsIs", "fitted", "evenLight", "lightened", "sharpened", "gamma", "sharpen",
// "threshold" (null without one), "dither" ("" without one)}; each warning as {"kind": "notBlackAndWhite",
// "litPercent"}, {"kind": "outsideStandardScreen", "width", "height" (the picture's), "areaWidth", "areaHeight" (the
// picture area's)} or {"kind": "runsPastMemoryEnd", "start", "end" (hex addresses), "cells"}.
std::string ConversionFactsJson(const ConversionResult& conversion, MachineId machine);

// {"name", "project"}: the project's text as saved for the picture of that name, and the project file's name, the
// picture's with the project extension for its own.
std::string ProjectSavedJson(std::string_view pictureName, std::string_view projectText);

// {"picture", "values"}: a project's picture path, and its option words as the form holds them (FormValuesJson).
std::string ProjectOpenedJson(const Project& project);

// {"machine", "command"} of a tape image opened by this name, or {} for a name that no machine's tape images carry.
std::string TapeFactsJson(std::string_view tapeName);

}  // namespace mikropic
