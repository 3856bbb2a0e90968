#pragma once

#include <optional>

#include "core/jpeg_reading.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "preparation/auto_preparation.h"
#include "preparation/transparency.h"
#include "settings/convert_settings.h"

namespace mikropic {

// What the settings ask of the preparation and of the loaders: the automatic choice made for the part of the
// picture used, its background, and how small a JPEG picture may be read.

// Whether the picture is to be prepared, by the options or by the automatic choice.
bool AsksForPreparation(const ConvertSettings& settings);

// The preparation a picture gets: the automatic choice made from the picture with the options given (which
// win), or those options as they are, with nothing else chosen.
// The transparency is what the loader saw of the picture before it laid it on BackgroundFor's colour, so that the
// choice tells a background it chose.
AutoChoice ChosenPreparation(const MemoryPicture& picture, const ConvertSettings& settings,
                             const Transparency& transparency = {});
AutoChoice ChosenPreparation(PixelRows picture, const ConvertSettings& settings, const Transparency& transparency = {});

// The background the automatic choice lays a picture with this transparency on (AutoBackground): none when the
// settings give one or ask for no automatic choice, or when it chooses none.
std::optional<Colour> AutoChosenBackground(const ConvertSettings& settings, const Transparency& transparency);

// What a loader lays the picture on for these settings: the automatic choice's background, else the settings'.
// Every front end that reads transparent pictures asks this one.
BackgroundChooser BackgroundFor(const ConvertSettings& settings);

// How much smaller a JPEG picture is read for these settings (ReadingReduction): by the resize asked, or by
// the one the automatic choice makes. Every front end that reads JPEG pictures reduced asks this one.
ReadingReductionChooser ReadingReductionFor(const ConvertSettings& settings);

}  // namespace mikropic
