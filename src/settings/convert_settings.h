#pragma once

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/jpeg_reading.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "editing/edited_screen.h"
#include "editing/screen_text.h"
#include "preparation/auto_preparation.h"
#include "preparation/picture_preparation.h"
#include "preparation/transparency.h"
#include "screen/save_options.h"
#include "tape/display_programs.h"

namespace mikropic {

// The options of a conversion as every front end sets them up: the command line reads them from its words,
// the web page passes the same words, and both go through the same checks and the same preparation set-up.

// Options that cannot be understood; what() says why, in the command line's words.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One option word, "--name value" or "--name=value" alike.
struct Argument {
    std::string name;
    std::optional<std::string> attachedValue;
};

// Splits "--name=value"; any other word is a name without an attached value.
Argument SplitArgument(const std::string& word);

// The words in order; an option's value is the attached one or the next word.
class ArgumentReader {
  public:
    explicit ArgumentReader(const std::vector<std::string>& words) : m_words(words) {}

    bool done() const { return m_next >= m_words.size(); }
    // How many words have been read.
    std::size_t position() const { return m_next; }
    const std::string& next() { return m_words[m_next++]; }
    // Throws UsageError("option <name> needs a value") when there is none.
    std::string valueFor(const Argument& argument);

  private:
    const std::vector<std::string>& m_words;
    std::size_t m_next = 0;
};

// Throws UsageError("option <name> takes no value") for "--name=value".
void RequireNoValue(const Argument& argument);

// Throws UsageError("unknown option '<name>'").
[[noreturn]] void RefuseUnknownOption(const Argument& argument);

// The machine --machine names; UsageError naming the words it takes otherwise.
MachineId ParseMachine(const std::string& value);

// A whole decimal number as options take it: one to nine digits, no sign, no blanks.
std::optional<int> ParseDecimal(std::string_view text);

// A whole number with an optional minus sign (one to nine digits, no blanks), within lowest..highest;
// UsageError naming the option and the range otherwise.
int ParseNumber(const Argument& argument, const std::string& value, int lowest, int highest);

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

// A list of conversion options alone, read and finished as the command line finishes them without a font file.
// Throws UsageError.
ConvertSettings ParseConvertSettings(const std::vector<std::string>& words);

// The options given that do nothing beside the others, by name, in the order of the one table of rules: the
// command line refuses the first of them, the window and the page grey their controls.
std::vector<std::string_view> InertOptions(const ConvertSettings& settings, const GivenOptions& given);

// The options a form of controls means: its words as ParseConvertSettings reads them, less each inert option and
// its value, looked for again after each leaving out (one left out may make another inert, as --compress-lines
// without --autostart without --standard-screen); the words kept, in order, and the names left out.
struct EffectiveOptions {
    ConvertSettings settings;
    std::vector<std::string> words;
    std::vector<std::string> inert;
    // Every option that would do nothing beside the words kept, given or not: the controls a form greys.
    std::vector<std::string> greyed;
};

// Throws UsageError for words that cannot be read at all.
EffectiveOptions ReadEffectiveOptions(std::vector<std::string> words);

// Which of the window's boxes that depend on others the user may change: those whose options the same rules leave
// doing something beside the others ticked (the picture's fit in the preparation panel among them), a greyed box
// counting as unticked for the boxes that depend on it. The picture program goes with the standard screen.
struct OptionsEnabled {
    bool border = false;
    bool pictureProgram = false;
    bool autostart = false;
    bool compressLines = false;
};
OptionsEnabled EnabledOptions(const ConvertSettings& ticks);

// Whether the picture is to be prepared, by the options or by the automatic choice.
bool AsksForPreparation(const ConvertSettings& settings);

// The preparation a picture gets: the automatic choice made from the picture with the options given (which
// win), or those options as they are, with an empty description.
// The transparency is what the loader saw of the picture before it laid it on BackgroundFor's colour, so that the
// description names a background the automatic choice chose.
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
