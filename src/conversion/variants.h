#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion/converter.h"
#include "core/picture.h"
#include "core/stop_token.h"
#include "glyphs/machine_font.h"
#include "preparation/transparency.h"
#include "settings/convert_settings.h"

namespace mikropic {

// Six preparations of one picture to compare side by side: the automatic choice and five others that differ where
// the eye sees it. Only the preparation differs from the user's settings: the save options, the glyphs, the
// background and the resize stay (a picture without a resize takes the automatic choice's, the standard screen's
// fit, so that the six are of one size and each is what saving it would make).

struct Variant {
    // The preparation in the command line's words, the resize first ("--resize", "fit", "--dither", "atkinson"):
    // these words with the user's other options convert as settings does.
    std::vector<std::string> words;
    ConvertSettings settings;
};

// The options of the user's preparation that the variants replace, all but the resize: given beside a request for
// the variants, they would change nothing.
inline constexpr std::string_view kOptionsVariantsReplace[] = {
    "--auto",  "--even-light", "--levels",    "--brightness", "--contrast",
    "--gamma", "--sharpen",    "--threshold", "--dither",     "--invert",
};

// How many variants VariantsFor makes.
inline constexpr int kVariantCount = 6;

// The six variants of the settings for the picture, in this order: --auto; tone stretched and sharpened with Floyd
// and Steinberg's dither; the automatic choice for the picture a step lighter and a step darker (its gamma 0.4 higher
// and lower, or its threshold 24 lower and higher, its glyph threshold kept), in the words of its options; tone
// stretched with the search dither; a threshold at the picture's own level between dark and light
// (SplittingThreshold on their shared resize), where the middle grey would leave a dark picture black or a light one
// white. The transparency is what the loader saw of the picture, whose alpha the threshold is judged by as the
// automatic choice judges it. The user's glyph threshold stays in the others.
std::vector<Variant> VariantsFor(const ConvertSettings& settings, const Picture& picture,
                                 const Transparency& transparency = {});
// The same before the picture is read, to know how to read it (the first variant's settings: the resize they
// share, the background the automatic choice lays it on): the last threshold at middle grey, the neighbours those of
// a photograph's lowest gamma.
std::vector<Variant> VariantsFor(const ConvertSettings& settings);

// The variant's words as one line, for its label.
std::string VariantLabel(const Variant& variant);

// What one variant made, with the preparation it made it with: for the automatic choice, the options it chose
// (settings.autoPreparation off), so that a front end can take them into its controls.
struct VariantConversion {
    ConversionResult conversion;
    ConvertSettings chosen;
};

// Converts the picture with each variant, the resize made once for the variants that share it; each conversion is
// the bytes Convert makes with the variant's settings. Throws Error as Convert does; when stop is requested, returns
// early with unfinished results, for the caller to throw away. The transparency goes to the automatic choice, as
// the request takes it.
std::vector<VariantConversion> ConvertVariants(const Picture& picture, const std::vector<Variant>& variants,
                                               const MachineFont* font = nullptr, StopToken stop = {},
                                               const Transparency& transparency = {});

}  // namespace mikropic
