#pragma once

#include "app/preparation_choice.h"
#include "conversion/converter.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "core/stop_token.h"
#include "glyphs/machine_font.h"
#include "screen/save_options.h"
#include "settings/convert_settings.h"

namespace mikropic {

// What the machine shows for the picture saved with these settings, drawn as `mikropic-cli preview` draws the
// saved file at the given scale: with the block characters, or with every glyph of the font for
// settings.allGlyphs (as `preview --font`). The picture is converted as Ok converts it, and never changed. Any address
// stands in for a typed one that is not valid: the screen does not depend on it. Throws Error as Convert does; a stop
// requested through `stop` ends a slow step early: the screen returned then is unfinished, for the caller to throw
// away. With a cache, a prepared picture's resize is taken from it.
MemoryPicture ScreenView(const Picture& picture, const ConvertSettings& settings, int scale,
                         const MachineFont* font = nullptr, StopToken stop = {}, ResizedPictureCache* cache = nullptr);

// The conversion ScreenView draws, with what it draws: the window edits the conversion's cells.
struct DrawnScreen {
    ConversionResult conversion;
    MemoryPicture screen;
};
DrawnScreen DrawScreen(const Picture& picture, const ConvertSettings& settings, int scale,
                       const MachineFont* font = nullptr, StopToken stop = {}, ResizedPictureCache* cache = nullptr);

}  // namespace mikropic
