#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "core/stop_token.h"
#include "glyphs/machine_font.h"
#include "preparation/auto_preparation.h"
#include "preparation/picture_preparation.h"
#include "preparation/transparency.h"
#include "screen/cell_grid.h"
#include "settings/chosen_preparation.h"
#include "settings/convert_settings.h"
#include "settings/load_address.h"
#include "tape/screen_preview.h"

namespace mikropic {

// The one conversion every front end calls: the command line, the window's save, its screen view, «Авто» and
// «Варианты», and the web page hand it a picture and one request and get one result back. None of them puts the
// steps together or judges the picture itself, so that an option means the same everywhere and a front end only
// words what the result tells.

class ResizedPictureCache;

// Everything a conversion is asked to do besides the picture.
struct ConversionRequest {
    ConvertSettings settings{};
    // The font whose glyphs settings.allGlyphs asks for; not owned, and needed only then.
    const MachineFont* font = nullptr;
    // Ends a long conversion early (between rows of a search dither or a font's matching): the result is then
    // unfinished, for a front end that no longer wants it.
    StopToken stop{};
    // The resize of a prepared picture, kept between conversions of one picture (see ResizedPictureCache); none
    // makes it anew. Not owned.
    ResizedPictureCache* cache = nullptr;
    // What the loader saw of the picture's alpha before laying it on BackgroundFor(settings), for the automatic
    // choice to judge what covers the background and to tell a background it chose.
    Transparency transparency{};
};

// What the user may not expect of the file, as data: each front end words it in its own language.
enum class ConversionWarningKind {
    // Only pure black stays dark: the picture converted had other colours and no threshold or dither made it
    // black and white. litPercent tells how much of it the file lights.
    NotBlackAndWhite,
    // The standard screen keeps only its picture area's top-left (the machine's pictureArea) of a larger picture;
    // pictureSize is the picture's.
    OutsideStandardScreen,
    // A free-size file's cells run past the end of the memory: start is the load address as the header keeps it,
    // cells how many there are.
    RunsPastMemoryEnd,
};

struct ConversionWarning {
    ConversionWarningKind kind = ConversionWarningKind::NotBlackAndWhite;
    int litPercent = 0;
    PictureSize pictureSize;
    std::int32_t start = 0;
    std::int64_t cells = 0;
};

// What a conversion will make, known before any of its work, for a front end that tells the automatic choice or
// refuses on the grid's size before the work starts.
struct ConversionPlan {
    const MachineDescription* machine = nullptr;  // the machine the file is for; not owned
    bool prepares = false;                        // whether the picture is prepared before it is converted
    PreparationOptions preparation;               // the automatic choice's options with --auto, else those given
    // The automatic choice: its options and its steps in the command line's words; none without --auto.
    std::optional<AutoChoice> autoChoice;
    PictureSize convertedSize;  // the picture as the block characters or the glyphs are made of it
    CellGrid freeSizeGrid;      // the cells a free-size file of it holds
};

// What the conversion made. The picture converted is never changed.
struct ConversionResult {
    Bytes tapeImage;
    // The cells the tape image holds, for drawing its preview: the picture's cells, or the standard screen's
    // picture area.
    CellGrid grid;
    // Those cells' codes, row by row, without the standard screen's border.
    Screen cells;
    // The machine's screen the tape image loads: the cells framed on the standard screen, or the cells alone at the
    // load address.
    Screen screen;
    // The load address as settled (SettleAddress), with what the address field is to show.
    SettledAddress address;
    // The picture's size as the cells were made of it: its working size (WorkingSizeFor of the converted size), or
    // the machine's picture area after the standard screen's fit.
    WorkingSize fittedSize;
    // With the standard screen and no preparation: the picture as the fit made it (cropped and framed in the
    // border colour), for a front end that shows the very picture it saves.
    std::optional<MemoryPicture> fittedPicture;
    // As in the plan.
    std::optional<AutoChoice> autoChoice;
    // Whether the picture the block characters were made of was pure black and white, seen when the settings ask
    // for no threshold or dither and for block characters; none otherwise.
    std::optional<bool> blackAndWhite;
    // In the order the command line tells them.
    std::vector<ConversionWarning> warnings;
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

// The plan for the picture and the request, reading the picture as the automatic choice needs. Throws Error
// where the automatic choice does, and for a free-size grid that the machine's format cannot hold
// (RequireFreeSizeFits).
ConversionPlan PlanConversion(const Picture& picture, const ConversionRequest& request);
// The same for the machine given, whichever the settings name: a description of no table converts as any other.
ConversionPlan PlanConversion(const MachineDescription& machine, const Picture& picture,
                              const ConversionRequest& request);

// Refuses, throwing Error, what cannot be converted as planned: the font's glyphs without a font, a prepared picture
// too large for the search dither. Convert refuses them too, before any work.
void RequireConvertible(const ConversionPlan& plan, const ConversionRequest& request);

// Converts the picture: the address settled (refused before any work when it is not hexadecimal), the picture
// prepared when asked, block characters or the font's glyphs, then the tape image with the display program the
// settings ask for, and the warnings judged. Throws Error for a bad address, a free-size grid the format cannot
// hold, a picture too large for the search dither, or a missing font; stops early, with an unfinished result,
// when the request's stop is requested.
ConversionResult Convert(const Picture& picture, const ConversionRequest& request);
// The same as planned already by PlanConversion for this picture and request.
ConversionResult Convert(const Picture& picture, const ConversionRequest& request, const ConversionPlan& plan);

}  // namespace mikropic
