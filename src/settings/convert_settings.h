#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editing/edited_screen.h"
#include "editing/screen_text.h"
#include "preparation/preparation_options.h"
#include "screen/save_options.h"
#include "settings/option_words.h"
#include "tape/display_programs.h"

namespace mikropic {

// The options of a conversion as every front end sets them up: the command line reads them from its words,
// the web page passes the same words, and both go through the same checks and the same preparation set-up.

// What a conversion is asked for, besides the files it reads and writes.
struct ConvertSettings {
    SaveOptions options;
    // All opt-in: the picture's preparation and the inverted-tape variant of the display programs.
    PreparationOptions preparation;
    bool autoPreparation = false;  // choose the preparation from the picture (explicit options win)
    TapeSignal tapeSignal = TapeSignal::Standard;
    bool allGlyphs = false;  // every glyph of the font rather than the 16 block characters
    // What transparent pixels lie on; unless it was given, the automatic choice chooses it (BackgroundFor).
    Colour background = kWhite;
    bool backgroundGiven = false;
    // Text on the screen in the machine's letters, checked as it is read: the caption under the standard
    // screen's picture (CaptionText; empty for none) and lines at cells of the whole screen, later ones over
    // earlier; then the user's own cells (a project's), over both.
    std::string caption = {};
    std::vector<PlacedText> texts = {};
    std::vector<CellEdit> cells = {};
};

// Whether the settings put anything of the user's on the converted screen.
bool EditsScreen(const ConvertSettings& settings);

// The names of the options a front end was given, "--font" among them when a font file was.
using GivenOptions = std::set<std::string, std::less<>>;

// Reads one conversion option with its value; false when the option is not one of them (the caller's own,
// such as the files to write, or an unknown one). Throws UsageError for a value that cannot be used.
bool ReadConvertSetting(const Argument& argument, ArgumentReader& reader, ConvertSettings& settings);

// An address the job would refuse is a bad option value like any other, told before anything is read: throws
// UsageError naming it. The window's form leaves it to the job, which tells its own text.
void RequireAddressOption(const std::string& text);

// The checks that need all the options given (an option that does nothing without others is refused rather
// than ignored), then what the preparation takes from the save options (SetUpPreparation). Throws UsageError.
void FinishConvertSettings(ConvertSettings& settings, const GivenOptions& given);

// Words read as options, without the checks that need them all: the settings, the names given, and where each
// option's words begin. Throws UsageError for an unknown option or a value that cannot be used.
struct ReadWords {
    ConvertSettings settings;
    GivenOptions given;
    std::vector<std::pair<std::string, std::size_t>> starts;
};
ReadWords ReadOptionWords(const std::vector<std::string>& words);

// What the preparation takes from the save options and the glyph choice (SetUpPreparation).
void SetUpSettingsPreparation(ConvertSettings& settings);

// A list of conversion options alone, read and finished as the command line finishes them without a font file.
// Throws UsageError.
ConvertSettings ParseConvertSettings(const std::vector<std::string>& words);

}  // namespace mikropic
