#pragma once

#include "conversion/converter.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "core/stop_token.h"
#include "glyphs/machine_font.h"
#include "preparation/picture_preparation.h"
#include "screen/save_options.h"
#include "settings/convert_settings.h"

namespace mikropic {

// The preparation panel's choices, as the user sees them.
// New choices go last: the remembered choices are stored by number.
enum class SizeChoice { AsItIs, FitScreen, FillScreen };
enum class MethodChoice { OnlyBlack, Threshold, Atkinson, FloydSteinberg, Ordered, Search };

// The sliders count the gamma in hundredths and the sharpening in tenths.
inline constexpr int kGammaSteps = 100;
inline constexpr int kSharpenSteps = 10;

struct PreparationChoice {
    SizeChoice size = SizeChoice::AsItIs;
    MethodChoice method = MethodChoice::OnlyBlack;
    int threshold = kMiddleLuminance;
    bool invert = false;
    bool evenLight = false;
    bool autoLevels = false;
    int brightness = 0;
    int contrast = 0;
    int gamma = kGammaSteps;  // in 1/kGammaSteps
    int sharpen = 0;          // in 1/kSharpenSteps
    // Every glyph of the font instead of the block characters (the window offers it once a font is chosen).
    bool allGlyphs = false;
    bool operator==(const PreparationChoice&) const = default;
};

// The library's options for the choices, set up for the save options (SetUpPreparation): fitting the screen
// follows their compressed lines and border, so that the picture fills the screen the file will show, in block
// pixels or, for every glyph of a font, in dots. The untouched choice asks for nothing.
PreparationOptions PreparationFor(const PreparationChoice& choice, const SaveOptions& options);

// The choices that show the options (those of AutoPreparation) in the panel: the standard screen's fit or fill,
// the tone, the sharpening, the threshold or the dither, the inversion.
PreparationChoice ChoiceFor(const PreparationOptions& options);

// What the Mikrosha shows for the picture saved with these settings, drawn as `mikropic-cli preview` draws the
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
DrawnScreen DrawMikroshaScreen(const Picture& picture, const ConvertSettings& settings, int scale,
                               const MachineFont* font = nullptr, StopToken stop = {},
                               ResizedPictureCache* cache = nullptr);

}  // namespace mikropic
