#pragma once

#include <optional>
#include <string>

#include "conversion/conversion_host.h"
#include "core/bytes.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "core/stop_token.h"
#include "glyphs/mikrosha_font.h"
#include "preparation/picture_preparation.h"
#include "settings/convert_settings.h"
#include "tape/screen_preview.h"

namespace mikropic {

// The one conversion every front end calls: the command line, the window's save and its Mikrosha view, and the
// web page hand it a picture and the settings and get the tape image back; none of them puts the steps together
// itself, so that an option means the same everywhere.

// What a conversion will make, known before any of its work: the front ends tell it (the automatic choice, a
// warning about the address space) or refuse on it (a preview too large) before the work starts.
struct ConversionPlan {
    bool prepares = false;           // whether the picture is prepared before it is converted
    PreparationOptions preparation;  // the automatic choice's options with --auto, else those given
    std::string autoChoice;          // the automatic choice in the command line's words; empty without it
    PictureSize convertedSize;       // the picture as the block characters or the glyphs are made of it
    CellGrid freeSizeGrid;           // the cells a free-size file of it holds
};

// What the conversion made.
struct Conversion {
    Bytes tapeImage;
    // The screen the tape image loads, as the machine's codes; and the picture's cells in it, for drawing the
    // preview of a free-size file.
    Screen screen;
    CellGrid grid;
    std::string autoChoice;  // as in the plan
    // Whether the picture the block characters were made of was pure black and white, seen before they were
    // made when the settings ask for no threshold or dither; none otherwise.
    std::optional<bool> blackAndWhite;
};

// The first step of the preparation, the one that reads the whole picture, kept for a front end that converts
// one picture again and again as the user moves a control: the steps after it read only its result. It holds
// one result, made again when the picture's memory or the resize changes; a front end that may put another
// picture at the same memory forgets it first.
class ResizedPictureCache {
  public:
    const MemoryPicture& resized(PixelRows picture, const PreparationOptions& options);
    void forget() { m_held = false; }

  private:
    bool m_held = false;
    PixelRows m_source;
    ResizeStep m_step;
    MemoryPicture m_resized;
};

// Reads the picture for the plan (the automatic choice needs its pixels); transparency is what the loader saw of
// it before laying it on BackgroundFor(settings), for the automatic choice to tell a background it chose. Throws
// Error where the automatic choice does, and for a free-size grid that the machine's format cannot hold
// (RequireFreeSizeFits).
ConversionPlan PlanConversion(const Picture& picture, const ConvertSettings& settings,
                              const Transparency& transparency = {});

// Converts the picture as planned: prepared when asked (the picture itself untouched), block characters or
// the font's glyphs (font must be given for settings.allGlyphs), then the tape image with the display program the
// settings ask for. An unprepared picture is the job's own: the standard screen's fit changes it in place, as
// Ok does. The host is told what Ok tells it (the panel hidden, the picture's size, the settled address).
// Throws Error for a bad address, a picture too large for the search dither, or a missing font; stops early,
// with an unfinished result, when stop is requested.
Conversion Convert(Picture& picture, const ConvertSettings& settings, const ConversionPlan& plan,
                   const MikroshaFont* font, StopToken stop, ConversionHost& host);

// As Convert, the resize of a prepared picture taken from the cache (made there when it holds another).
Conversion Convert(Picture& picture, const ConvertSettings& settings, const MikroshaFont* font, StopToken stop,
                   ResizedPictureCache& cache);
// The same as planned already.
Conversion Convert(Picture& picture, const ConvertSettings& settings, const ConversionPlan& plan,
                   const MikroshaFont* font, StopToken stop, ResizedPictureCache& cache);

// PlanConversion, then Convert with a host that does nothing.
Conversion Convert(Picture& picture, const ConvertSettings& settings, const MikroshaFont* font = nullptr,
                   StopToken stop = {});

}  // namespace mikropic
